#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace ambient {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other),
      _sharedMaterial(other._sharedMaterial),
      _ownMaterial(other._ownMaterial),
      _sortingLayerID(other._sortingLayerID),
      _sortingOrder(other._sortingOrder) {}

Renderer::~Renderer() {
    Unregister();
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
    if (!_registered) {
        Registry().push_back(this);
        _registered = true;
    }
}

void Renderer::OnDisable() {
    Unregister();
}
void Renderer::OnDestroy() {
    Unregister();
}

void Renderer::Unregister() {
    if (!_registered) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    _registered = false;
}

const std::vector<Renderer*>& Renderer::EnabledRenderers() {
    return Registry();
}

}  // namespace ambient
