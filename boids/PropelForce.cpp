#include "boids/PropelForce.h"

#include "engine/core/Random.h"

namespace ambient {

Vector2 PropelForce::CalculateForce(const IBoid& boid) {
    const Vector2 velocity = boid.Velocity();
    const float speed = velocity.Magnitude();
    // A boid at rest has no heading to push along or brake against: any direction will do.
    if (speed < boid.MinimumSpeed()) {
        const Vector2 v = velocity.SqrMagnitude() < 1e-4f ? Random::InsideUnitCircle() : velocity;
        return v.Normalized() * _settings->PropelPositivePower;
    }
    if (speed > boid.MaximumSpeed()) {
        const Vector2 v = velocity.SqrMagnitude() < 1e-4f ? Random::InsideUnitCircle() : -velocity;
        return v.Normalized() * _settings->PropelNegativePower;
    }
    return Vector2(0, 0);
}

}  // namespace ambient
