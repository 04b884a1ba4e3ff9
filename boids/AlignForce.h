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

    // The two halves of the force, as in FlockForce.
    static void AddNeighbour(Vector2& sum, int& count, const Vector2& neighbourVelocity) {
        sum = sum + neighbourVelocity;
        ++count;
    }
    static Vector2 FromNeighbours(const Vector2& sum, int count, const Vector2& velocity,
                                  const BoidSettings& settings);

private:
    IBoidSearch* _search;
    const BoidSettings* _settings;
};

}  // namespace ambient
