#pragma once
#include "boids/BoidSettings.h"
#include "boids/IBoidForce.h"

namespace ambient {

// Pushes back into Bounds, growing from 0 at an edge to WallsPower at WallsPadding beyond it.
class WallsForce final : public IBoidForce {
public:
    explicit WallsForce(const BoidSettings* settings) : _settings(settings) {}

    bool ShouldApply(const IBoid& boid) override { return _settings->WallsEnabled; }
    Vector2 CalculateForce(const IBoid& boid) override { return Calculate(boid.Position(), *_settings); }

    // The force at a position, for the simulator's packed step.
    static Vector2 Calculate(const Vector2& position, const BoidSettings& settings);

private:
    const BoidSettings* _settings;
};

}  // namespace ambient
