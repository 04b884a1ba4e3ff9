#pragma once
#include "boids/IBoid.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A scene object as a boid: it moves in the world x-y plane and turns its artwork along its velocity.
class BoidComponent : public Component, public IBoid {
public:
    float MinimumSpeed() const override { return _minimumSpeed; }
    float MaximumSpeed() const override { return _maximumSpeed; }
    Vector2 Position() const override;
    Vector2 Velocity() const override { return _velocity; }
    void ApplyForce(const Vector2& force, float deltaTime) override;

    // The last force applied.
    const Vector2& Acceleration() const { return _acceleration; }
    void SetVelocity(const Vector2& velocity) { _velocity = velocity; }

    void Update() override;

    AMBIENT_REFLECT(BoidComponent);

protected:
    Vector2 _forwardDirection{0, 1};
    float _minimumSpeed = 1;
    float _maximumSpeed = 5;
    Vector2 _velocity{0, 0};
    Vector2 _acceleration{0, 0};
};

}  // namespace ambient
