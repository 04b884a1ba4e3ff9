#include "scenes/painting/GradingComponent.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

const DataObject* GradingComponent::Environment() {
    return DataObject::dataObject.Get();
}

Material* GradingComponent::TargetMaterial() const {
    const Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    return renderer ? renderer->SharedMaterial().get() : nullptr;
}

}  // namespace ambient
