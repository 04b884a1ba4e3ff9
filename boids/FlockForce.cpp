/*
 * Steers a boid towards the average position of its neighbours, aiming for its maximum speed and
 * correcting for the velocity it already has.
 */
#include "boids/FlockForce.h"

namespace ambient {

Vector2 FlockForce::CalculateForce(const IBoid& boid) {
    const Vector2 position = boid.Position();
    Vector2 sum(0, 0);
    int count = 0;
    _search->FindWithinRadius(position, _settings->FlockRadius, [&](const IBoid& other) {
        if (&other != &boid) AddNeighbour(sum, count, other.Position());
    });
    return FromNeighbours(sum, count, position, boid.Velocity(), boid.MaximumSpeed(), *_settings);
}

Vector2 FlockForce::FromNeighbours(const Vector2& sum, int count, const Vector2& position,
                                   const Vector2& velocity, float maximumSpeed,
                                   const BoidSettings& settings) {
    // Without neighbours the average would be 0 / 0, and the velocity term would brake a lone
    // boid.
    if (count == 0) return Vector2(0, 0);
    const Vector2 centre = sum / static_cast<float>(count);
    const Vector2 desired = (centre - position).Normalized() * maximumSpeed;
    // Sum (6, 0) of 2 neighbours, boid at the origin, maximum speed 2, velocity (0, 1), FlockPower
    // 0.5: centre (3, 0), desired (2, 0), force (1, -0.5).
    return (desired - velocity) * settings.FlockPower;
}

}  // namespace ambient
