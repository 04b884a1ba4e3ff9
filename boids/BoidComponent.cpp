/*
 * Moves a scene object as a boid: ApplyForce steps velocity and position, and Update turns the
 * object to face its velocity.
 */
#include "boids/BoidComponent.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(BoidComponent, [](auto& t) {
    t.Field("_forwardDirection", &BoidComponent::_forwardDirection)
        .Field("_minimumSpeed", &BoidComponent::_minimumSpeed)
        .Field("_maximumSpeed", &BoidComponent::_maximumSpeed)
        .Field("_velocity", &BoidComponent::_velocity)
        .Field("_acceleration", &BoidComponent::_acceleration);
});

Vector2 BoidComponent::Position() const {
    const Vector3 p = GetTransform().Position();
    return Vector2(p.x, p.y);
}

void BoidComponent::ApplyForce(const Vector2& force, float deltaTime) {
    _acceleration = force;
    // The position below moves by the new velocity: from rest, a force of 2 over 0.5 s gives
    // velocity 1 and a move of 0.5.
    _velocity = _velocity + force * deltaTime;
    Transform& transform = GetTransform();
    Vector3 p = transform.Position();
    p.x = p.x + _velocity.x * deltaTime;
    p.y = p.y + _velocity.y * deltaTime;
    transform.SetPosition(p);
}

void BoidComponent::Update() {
    Transform& transform = GetTransform();
    const Vector3 euler = transform.EulerAngles();
    // Replaces z alone, so a tilt set in x or y survives.
    transform.SetEulerAngles(Vector3(euler.x, euler.y, Vector2::SignedAngle(_forwardDirection, _velocity)));
}

}  // namespace ambient
