#pragma once
#include "boids/IBoidForce.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Development aid: the pointer attracts boids within Radius while the primary button is held and
// repels them while only the secondary one is.
class MouseBoidForce : public Component, public IBoidForce {
public:
    float Radius = 0;
    float Power = 0;

    // The pointer as the development input sees it this frame, already in world coordinates.
    void SetPointer(const Vector2& worldPosition, bool primaryHeld, bool secondaryHeld);

    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

    AMBIENT_REFLECT(MouseBoidForce);

protected:
    Vector2 _mousePosition{0, 0};
    bool _primaryHeld = false;
    bool _secondaryHeld = false;
};

}  // namespace ambient
