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

    // The force in two halves, shared with the simulator's pass that serves the three neighbour
    // forces from one query: each neighbour is added to the sums, then the sums give the force.
    static void AddNeighbour(Vector2& sum, int& count, const Vector2& neighbourPosition) {
        sum = sum + neighbourPosition;
        ++count;
    }
    static Vector2 FromNeighbours(const Vector2& sum, int count, const Vector2& position,
                                  const Vector2& velocity, float maximumSpeed, const BoidSettings& settings);

private:
    IBoidSearch* _search;
    const BoidSettings* _settings;
};

}  // namespace ambient
