/*
 * Looks up the environment owner and the shared material afresh on every update, so a replaced or
 * missing one is noticed before the derived class's Grade runs.
 */
#include "scenes/painting/GradingComponent.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

void GradingComponent::Update() {
    const DataObject* environment = DataObject::dataObject.Get();
    const Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    Material* material = renderer ? renderer->SharedMaterial().get() : nullptr;
    if (environment && material) Grade(*environment, *material);
}

}  // namespace ambient
