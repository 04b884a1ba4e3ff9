#pragma once
#include "boids/BoidSettings.h"
#include "boids/IBoidForce.h"
#include "boids/IBoidSearch.h"

namespace ambient {

// Steers towards the mean velocity of the neighbours within AlignRadius.
class AlignForce final : public IBoidForce {
public:
    AlignForce(IBoidSearch* search, const BoidSettings* settings) : _search(search), _settings(settings) {}

    bool ShouldApply(const IBoid& boid) override { return _settings->AlignEnabled; }
    Vector2 CalculateForce(const IBoid& boid) override;

private:
    IBoidSearch* _search;
    const BoidSettings* _settings;
};

}  // namespace ambient
