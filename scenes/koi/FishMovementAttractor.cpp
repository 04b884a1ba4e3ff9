/*
 * Moves its object towards another one with a velocity that can change direction and length only
 * gradually. The velocity persists between frames, so the object swings round in a curve when the
 * target moves. Without a target it stays where it is.
 */
#include "scenes/koi/FishMovementAttractor.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FishMovementAttractor, [](auto& t) {
    using A = FishMovementAttractor;
    t.Field("_attractor", &A::_attractor)
        .Field("_movementSpeed", &A::_movementSpeed)
        .Field("_acceleration", &A::_acceleration)
        .Field("_rotationSpeed", &A::_rotationSpeed);
});

void FishMovementAttractor::Update() {
    SceneObject* target = _attractor.Get();
    if (!target) return;
    const float dt = Time::DeltaTime();
    Transform& t = GetTransform();
    const Vector3 desired = (target->GetTransform().Position() - t.Position()).Normalized() * _movementSpeed;
    // Turning is limited by the rotation speed, converted from degrees to radians, and the change
    // of speed by the acceleration.
    Velocity = Vector3::RotateTowards(Velocity, desired, _rotationSpeed * Mathf::PI / 180.0f * dt,
                                      _acceleration * dt);
    t.SetPosition(t.Position() + Velocity * dt);
}

void FishMovementAttractor::OnValidate() {
    // Applies an edited movement speed at once and keeps the direction, without easing in through
    // the acceleration.
    Velocity = Velocity.Normalized() * _movementSpeed;
}

}  // namespace ambient
