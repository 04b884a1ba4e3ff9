#include "boids/AlignForce.h"

namespace ambient {

Vector2 AlignForce::CalculateForce(const IBoid& boid) {
    Vector2 sum(0, 0);
    int count = 0;
    _search->FindWithinRadius(boid.Position(), _settings->AlignRadius, [&](const IBoid& other) {
        if (&other == &boid) return;
        sum = sum + other.Velocity();
        ++count;
    });
    if (count == 0) return Vector2(0, 0);
    return (sum / static_cast<float>(count) - boid.Velocity()) * _settings->AlignPower;
}

}  // namespace ambient
