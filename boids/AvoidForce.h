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

    // The two halves of the force, as in FlockForce.
    static void AddNeighbour(Vector2& sum, int& count, const Vector2& position,
                             const Vector2& neighbourPosition) {
        const Vector2 away = position - neighbourPosition;
        // Two boids on one spot have no direction to part in; propel separates them instead.
        if (!(away.Magnitude() > 0)) return;
        sum = sum + away / away.SqrMagnitude();
        ++count;
    }
    static Vector2 FromNeighbours(const Vector2& sum, int count, const Vector2& velocity,
                                  const BoidSettings& settings);

private:
    IBoidSearch* _search;
    const BoidSettings* _settings;
};

}  // namespace ambient
