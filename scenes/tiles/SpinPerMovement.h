#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Turns its object with the viewer's sideways movement, the turn rate easing toward
// `rotationAmount` × the velocity.
class SpinPerMovement : public Component {
public:
    float rotationAmount = 2000.0f;
    float currentVelocity = 0.0f;

    void Update() override;

    AMBIENT_REFLECT(SpinPerMovement);
};

}  // namespace ambient
