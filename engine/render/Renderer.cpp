/*
 * Keeps each renderer's materials and its place in the list of enabled renderers. Drawing can
 * start from a shared material, while GetMaterial gives the renderer a private copy on first
 * request. Enabling adds it to its registry; disabling or destroying removes it.
 */
#include "engine/render/Renderer.h"

#include "engine/render/EnabledList.h"

#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace ambient {

namespace {
using Registry = EnabledList<Renderer>;
}  // namespace

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    // Drops the copy of the previous material, so the next GetMaterial copies the new one.
    _ownMaterial.reset();
}

// Returns null only when there is neither a shared nor a default material. The renderer keeps
// ownership of the result.
Material* Renderer::GetMaterial() {
    if (!_ownMaterial) {
        if (!_sharedMaterial) _sharedMaterial = DefaultMaterial();
        if (!_sharedMaterial) return nullptr;
        _ownMaterial = std::make_shared<Material>(*_sharedMaterial);
        _ownMaterial->SetName(_sharedMaterial->Name() + " (Instance)");
    }
    return _ownMaterial.get();
}

// Leaves the shared material alone; passing null makes the next GetMaterial copy it again.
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
    Registry::Of(*this).Add(this);
}

void Renderer::OnDisable() {
    Registry::Of(*this).Remove(this);
}
void Renderer::OnDestroy() {
    Registry::Of(*this).Remove(this);
}

const std::vector<Renderer*>& Renderer::EnabledRenderers() {
    return Registry::Current().Items();
}

}  // namespace ambient
