/*
 * Combines a force along the line from the anchor with one at right angles to it, scales both by a
 * curve over the relative distance and damps the result with the boid's velocity.
 */
#include "boids/RadialAttractForce.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RadialAttractForce, [](auto& t) {
    t.Field("_radius", &RadialAttractForce::_radius)
        .Field("_distanceCurve", &RadialAttractForce::_distanceCurve)
        .Field("_radialPower", &RadialAttractForce::_radialPower)
        .Field("_perpendicularPower", &RadialAttractForce::_perpendicularPower);
});

Vector2 RadialAttractForce::Anchor() const {
    const Vector3 p = GetTransform().Position();
    return Vector2(p.x, p.y);
}

bool RadialAttractForce::ShouldApply(const IBoid& boid) {
    return Enabled() && (Anchor() - boid.Position()).SqrMagnitude() < _radius * _radius;
}

Vector2 RadialAttractForce::CalculateForce(const IBoid& boid) {
    const Vector2 d = boid.Position() - Anchor();
    const float dist = d.Magnitude();
    const float s = _distanceCurve.Evaluate(dist / _radius);
    const Vector2 radial = d.Normalized();
    // A quarter turn of d: (2, 0) gives (0, 1). Close to the anchor there is no usable direction,
    // so the tangent is dropped.
    const Vector2 tangent = dist > 1e-5f ? Vector2(-d.y, d.x) / dist : Vector2(0, 0);
    // The curve does not scale the velocity term, so a boid is braked even where the curve is 0.
    return (radial * _radialPower + tangent * _perpendicularPower) * s - boid.Velocity();
}

}  // namespace ambient
