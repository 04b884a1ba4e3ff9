#pragma once
#include "boids/IBoid.h"
#include "engine/core/Vector2.h"

namespace ambient {

// A steering contribution of the boid simulator.
class IBoidForce {
public:
    virtual ~IBoidForce() = default;
    virtual bool ShouldApply(const IBoid& boid) = 0;
    virtual Vector2 CalculateForce(const IBoid& boid) = 0;
};

}  // namespace ambient
