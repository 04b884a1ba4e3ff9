#pragma once
#include <functional>
#include <vector>

#include "boids/IBoid.h"
#include "boids/IBoidForce.h"

namespace ambient::testing {

// A boid that is only numbers; it integrates like BoidComponent.
struct PointBoid : IBoid {
    Vector2 position{0, 0};
    Vector2 velocity{0, 0};
    float minimumSpeed = 0;
    float maximumSpeed = 100;

    PointBoid() = default;
    PointBoid(Vector2 p, Vector2 v = Vector2(0, 0)) : position(p), velocity(v) {}

    float MinimumSpeed() const override { return minimumSpeed; }
    float MaximumSpeed() const override { return maximumSpeed; }
    Vector2 Position() const override { return position; }
    Vector2 Velocity() const override { return velocity; }
    // Velocity is updated first and the new velocity moves the position: from rest, force (1, 0)
    // over 0.5 s gives velocity 0.5 and position 0.25. The speed limits are reported but not
    // applied here.
    void ApplyForce(const Vector2& force, float deltaTime) override {
        velocity = velocity + force * deltaTime;
        position = position + velocity * deltaTime;
    }
};

// A force given by a function of the boid.
struct LambdaForce : IBoidForce {
    std::function<bool(const IBoid&)> applies = [](const IBoid&) { return true; };
    std::function<Vector2(const IBoid&)> force;
    explicit LambdaForce(std::function<Vector2(const IBoid&)> f) : force(std::move(f)) {}
    bool ShouldApply(const IBoid& boid) override { return applies(boid); }
    Vector2 CalculateForce(const IBoid& boid) override { return force(boid); }
};

}  // namespace ambient::testing
