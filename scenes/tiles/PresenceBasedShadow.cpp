/*
 * Copies the orchestrator's shadow amount into a material's alpha every frame. Start fetches the
 * material once, and without a renderer Update does nothing.
 */
#include "scenes/tiles/PresenceBasedShadow.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(PresenceBasedShadow, [](auto&) {});

void PresenceBasedShadow::Start() {
    Renderer* renderer = GetComponent<Renderer>();
    _material = renderer ? renderer->GetMaterial() : nullptr;
}

void PresenceBasedShadow::Update() {
    static const int BASE_COLOR = Shader::PropertyToID("_BaseColor");
    const TileOrchestrator* o = TileOrchestrator::Instance.Get();
    if (!o || !_material) return;
    // The whole colour is written, so a tint set on the material is replaced by white.
    _material->SetColor(BASE_COLOR, Color(1.0f, 1.0f, 1.0f, o->ShadowAmount));
}

}  // namespace ambient
