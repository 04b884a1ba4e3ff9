#pragma once
#include <limits>
#include <memory>

#include "boids/IBoidForce.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Draws boids towards the dragonfly this component sits on.
class DragonflyBoidForce : public Component, public IBoidForce {
public:
    // Shared by all dragonflies of a scene once its director hands one record to each.
    struct Settings {
        float Radius = std::numeric_limits<float>::infinity();
        float Power = 0;
    };

    DragonflyBoidForce() = default;
    // A copy of a template gets its own record, as a new component does.
    std::shared_ptr<Settings> ForceSettings = std::make_shared<Settings>();

    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

    AMBIENT_REFLECT(DragonflyBoidForce);

private:
    Vector2 Anchor() const;
};
// Registered as "DragonflyForceSettings", the record the scene director shares.
AMBIENT_DECLARE_TYPE(DragonflyBoidForce::Settings);

}  // namespace ambient
