/*
 * Turns the object a little further each frame by _rotateSpeed times the frame's duration, so the
 * rate of spin does not depend on the frame rate.
 */
#include "scenes/koi/Rotate.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(Rotate, [](auto& t) { t.Field("_rotateSpeed", &Rotate::_rotateSpeed); });

void Rotate::Update() {
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quaternion::Euler(0.0f, 0.0f, _rotateSpeed * Time::DeltaTime()));
}

}  // namespace ambient
