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

    // Every frame reads the buttons and, through the main camera, the pointer's place on the boids'
    // plane (z = 0). Without a camera the pointer stays where it was last set.
    void Update() override;

    // Sets the pointer in world coordinates, for a platform without a pointer or camera.
    void SetPointer(const Vector2& worldPosition);
    // Also sets the buttons, until the next frame reads them again.
    void SetPointer(const Vector2& worldPosition, bool primaryHeld, bool secondaryHeld);
    const Vector2& MousePosition() const { return _mousePosition; }

    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

    AMBIENT_REFLECT(MouseBoidForce);

protected:
    Vector2 _mousePosition{0, 0};
    bool _primaryHeld = false;
    bool _secondaryHeld = false;
};

}  // namespace ambient
