#pragma once
#include "boids/BoidSettings.h"
#include "boids/IBoidForce.h"
#include "boids/IBoidSearch.h"

namespace ambient {

// Separation: pushes away from neighbours within AvoidRadius, harder the more and the closer.
class AvoidForce final : public IBoidForce {
public:
    AvoidForce(IBoidSearch* search, const BoidSettings* settings) : _search(search), _settings(settings) {}

    bool ShouldApply(const IBoid& boid) override { return _settings->AvoidEnabled; }
    Vector2 CalculateForce(const IBoid& boid) override;

private:
    IBoidSearch* _search;
    const BoidSettings* _settings;
};

}  // namespace ambient
