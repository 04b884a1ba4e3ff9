#include "engine/render/Renderer.h"

#include "engine/render/EnabledList.h"

#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace ambient {

namespace {
EnabledList<Renderer>& Registry() {
    static EnabledList<Renderer> list;
    return list;
}
}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other),
      _sharedMaterial(other._sharedMaterial),
      _ownMaterial(other._ownMaterial),
      _sortingLayerID(other._sortingLayerID),
      _sortingOrder(other._sortingOrder) {}

Renderer::~Renderer() {
    Registry().Remove(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    _ownMaterial.reset();
}

Material* Renderer::GetMaterial() {
    if (!_ownMaterial) {
        if (!_sharedMaterial) _sharedMaterial = DefaultMaterial();
        if (!_sharedMaterial) return nullptr;
        _ownMaterial = std::make_shared<Material>(*_sharedMaterial);
        _ownMaterial->SetName(_sharedMaterial->Name() + " (Instance)");
    }
    return _ownMaterial.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> ownMaterial) {
    _ownMaterial = std::move(ownMaterial);
}

const std::string& Renderer::SortingLayerName() const {
    return SortingLayer::IDToName(_sortingLayerID);
}
void Renderer::SetSortingLayerName(std::string_view name) {
    _sortingLayerID = SortingLayer::NameToID(name);
}

void Renderer::OnEnable() {
    if (!_sharedMaterial) _sharedMaterial = DefaultMaterial();
    Registry().Add(this);
}

void Renderer::OnDisable() {
    Registry().Remove(this);
}
void Renderer::OnDestroy() {
    Registry().Remove(this);
}

const std::vector<Renderer*>& Renderer::EnabledRenderers() {
    return Registry().Items();
}

}  // namespace ambient
