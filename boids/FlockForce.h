#pragma once
#include "boids/BoidSettings.h"
#include "boids/IBoidForce.h"
#include "boids/IBoidSearch.h"

namespace ambient {

// Cohesion: steers towards the centre of the neighbours within FlockRadius.
class FlockForce final : public IBoidForce {
public:
    FlockForce(IBoidSearch* search, const BoidSettings* settings) : _search(search), _settings(settings) {}

    bool ShouldApply(const IBoid& boid) override { return _settings->FlockEnabled; }
    Vector2 CalculateForce(const IBoid& boid) override;

private:
    IBoidSearch* _search;
    const BoidSettings* _settings;
};

}  // namespace ambient
