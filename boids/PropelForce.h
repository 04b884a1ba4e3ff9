#pragma once
#include "boids/BoidSettings.h"
#include "boids/IBoidForce.h"

namespace ambient {

// Keeps the speed within the boid's own band, softly: a push below it, a brake above it.
class PropelForce final : public IBoidForce {
public:
    explicit PropelForce(const BoidSettings* settings) : _settings(settings) {}

    bool ShouldApply(const IBoid& boid) override { return _settings->PropelEnabled; }
    Vector2 CalculateForce(const IBoid& boid) override;

    // The force from the boid's numbers, for the simulator's packed step.
    static Vector2 Calculate(const Vector2& velocity, float minimumSpeed, float maximumSpeed,
                             const BoidSettings& settings);

private:
    const BoidSettings* _settings;
};

}  // namespace ambient
