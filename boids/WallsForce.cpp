#include "boids/WallsForce.h"

namespace ambient {

namespace {

// Clamped to [0, 1]. Also 0 for 0 / 0, a boid exactly on an edge with no padding, which would
// otherwise make the boid's velocity and position NaN for good.
float Ramp(float t) {
    return t > 0 ? (t < 1 ? t : 1.0f) : 0.0f;
}

}  // namespace

Vector2 WallsForce::Calculate(const Vector2& p, const BoidSettings& settings) {
    const Rect& bounds = settings.Bounds;
    const float padding = settings.WallsPadding;
    const float xMin = bounds.XMin(), yMin = bounds.YMin();
    const float xMax = bounds.XMax(), yMax = bounds.YMax();
    const float fx = Ramp((xMin - p.x) / padding) - Ramp((p.x - xMax) / padding);
    const float fy = Ramp((yMin - p.y) / padding) - Ramp((p.y - yMax) / padding);
    return Vector2(fx, fy) * settings.WallsPower;
}

}  // namespace ambient
