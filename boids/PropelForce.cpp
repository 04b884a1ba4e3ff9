#include "boids/PropelForce.h"

#include "engine/core/Random.h"

namespace ambient {

Vector2 PropelForce::CalculateForce(const IBoid& boid) {
    return Calculate(boid.Velocity(), boid.MinimumSpeed(), boid.MaximumSpeed(), *_settings);
}

Vector2 PropelForce::Calculate(const Vector2& velocity, float minimumSpeed, float maximumSpeed,
                               const BoidSettings& settings) {
    const float speed = velocity.Magnitude();
    // A boid at rest has no heading to push along or brake against: any direction will do.
    if (speed < minimumSpeed) {
        const Vector2 v = velocity.SqrMagnitude() < 1e-4f ? Random::InsideUnitCircle() : velocity;
        return v.Normalized() * settings.PropelPositivePower;
    }
    if (speed > maximumSpeed) {
        const Vector2 v = velocity.SqrMagnitude() < 1e-4f ? Random::InsideUnitCircle() : -velocity;
        return v.Normalized() * settings.PropelNegativePower;
    }
    return Vector2(0, 0);
}

}  // namespace ambient
