#pragma once
#include "engine/core/Vector2.h"

namespace ambient {

// An agent of the boid simulator.
class IBoid {
public:
    virtual ~IBoid() = default;
    virtual float MinimumSpeed() const = 0;
    virtual float MaximumSpeed() const = 0;
    virtual Vector2 Position() const = 0;
    virtual Vector2 Velocity() const = 0;
    // Integrates one step under the already clamped force.
    virtual void ApplyForce(const Vector2& force, float deltaTime) = 0;
};

}  // namespace ambient
