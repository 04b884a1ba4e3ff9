#include "boids/AvoidForce.h"

namespace ambient {

Vector2 AvoidForce::CalculateForce(const IBoid& boid) {
    const Vector2 position = boid.Position();
    Vector2 sum(0, 0);
    int count = 0;
    _search->FindWithinRadius(position, _settings->AvoidRadius, [&](const IBoid& other) {
        if (&other == &boid) return;
        const Vector2 away = position - other.Position();
        // Two boids on one spot have no direction to part in; propel separates them instead.
        if (!(away.Magnitude() > 0)) return;
        sum = sum + away / away.SqrMagnitude();
        ++count;
    });
    if (count == 0) return Vector2(0, 0);
    // Not divided by the count: more and closer neighbours push harder.
    return (sum - boid.Velocity()) * _settings->AvoidPower;
}

}  // namespace ambient
