#include "boids/FlockForce.h"

namespace ambient {

Vector2 FlockForce::CalculateForce(const IBoid& boid) {
    const Vector2 position = boid.Position();
    Vector2 sum(0, 0);
    int count = 0;
    _search->FindWithinRadius(position, _settings->FlockRadius, [&](const IBoid& other) {
        if (&other == &boid) return;
        sum = sum + other.Position();
        ++count;
    });
    if (count == 0) return Vector2(0, 0);
    const Vector2 centre = sum / static_cast<float>(count);
    const Vector2 desired = (centre - position).Normalized() * boid.MaximumSpeed();
    return (desired - boid.Velocity()) * _settings->FlockPower;
}

}  // namespace ambient
