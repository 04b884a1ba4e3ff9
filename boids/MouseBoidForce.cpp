#include "boids/MouseBoidForce.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(MouseBoidForce, [](auto& t) {
    t.Field("Radius", &MouseBoidForce::Radius).Field("Power", &MouseBoidForce::Power);
});

void MouseBoidForce::SetPointer(const Vector2& worldPosition) {
    _mousePosition = worldPosition;
}

void MouseBoidForce::SetPointer(const Vector2& worldPosition, bool primaryHeld, bool secondaryHeld) {
    _mousePosition = worldPosition;
    _primaryHeld = primaryHeld;
    _secondaryHeld = secondaryHeld;
}

void MouseBoidForce::Update() {
    _primaryHeld = Input::GetMouseButton(0);
    _secondaryHeld = Input::GetMouseButton(1);
}

bool MouseBoidForce::ShouldApply(const IBoid& boid) {
    return Enabled() && (_mousePosition - boid.Position()).SqrMagnitude() < Radius * Radius;
}

Vector2 MouseBoidForce::CalculateForce(const IBoid& boid) {
    float strength;
    if (_primaryHeld)
        strength = Power;
    else if (_secondaryHeld)
        strength = -Power;
    else
        return Vector2(0, 0);
    // The velocity is subtracted unscaled, unlike in the built-in forces.
    return (_mousePosition - boid.Position()).Normalized() * strength - boid.Velocity();
}

}  // namespace ambient
