/*
 * Sums a push away from each neighbour that the search reports within AvoidRadius, then turns that
 * sum and the boid's velocity into one steering force.
 */
#include "boids/AvoidForce.h"

namespace ambient {

Vector2 AvoidForce::CalculateForce(const IBoid& boid) {
    const Vector2 position = boid.Position();
    Vector2 sum(0, 0);
    int count = 0;
    _search->FindWithinRadius(position, _settings->AvoidRadius, [&](const IBoid& other) {
        if (&other != &boid) AddNeighbour(sum, count, position, other.Position());
    });
    return FromNeighbours(sum, count, boid.Velocity(), *_settings);
}

Vector2 AvoidForce::FromNeighbours(const Vector2& sum, int count, const Vector2& velocity,
                                   const BoidSettings& settings) {
    // Without this a lone boid would get -velocity * AvoidPower, a brake with nothing to avoid.
    if (count == 0) return Vector2(0, 0);
    // Not divided by the count: more and closer neighbours push harder.
    return (sum - velocity) * settings.AvoidPower;
}

}  // namespace ambient
