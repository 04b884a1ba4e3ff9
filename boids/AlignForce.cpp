/*
 * Gathers neighbour velocities through the search callback, then scales the gap between their mean
 * and the boid's own velocity.
 */
#include "boids/AlignForce.h"

namespace ambient {

Vector2 AlignForce::CalculateForce(const IBoid& boid) {
    Vector2 sum(0, 0);
    int count = 0;
    _search->FindWithinRadius(boid.Position(), _settings->AlignRadius, [&](const IBoid& other) {
        // Identity is by address; counting the boid itself would weaken the pull.
        if (&other != &boid) AddNeighbour(sum, count, other.Velocity());
    });
    return FromNeighbours(sum, count, boid.Velocity(), *_settings);
}

Vector2 AlignForce::FromNeighbours(const Vector2& sum, int count, const Vector2& velocity,
                                   const BoidSettings& settings) {
    // Without neighbours the mean would divide by zero.
    if (count == 0) return Vector2(0, 0);
    // Sum (6, 0), count 3, velocity (1, 0) and AlignPower 2 give (2, 0).
    return (sum / static_cast<float>(count) - velocity) * settings.AlignPower;
}

}  // namespace ambient
