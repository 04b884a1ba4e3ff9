/*
 * Sets the main texture's offset to a random x and a y of 0 at start; without a renderer or
 * material nothing happens.
 */
#include "scenes/tiles/RandomizeTiling.h"

#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RandomizeTiling, [](auto&) {});

void RandomizeTiling::Start() {
    Renderer* renderer = GetComponent<Renderer>();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (material) material->SetMainTextureOffset(Vector2(Random::Value(), 0.0f));
}

}  // namespace ambient
