#include "boids/MouseBoidForce.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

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
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // The pointer's ray through the camera, met with the plane z = 0; for an orthographic camera
    // looking along z this is the point under the pointer, for a perspective one the point it shows.
    const Vector2 pointer = Input::PointerPosition();
    const float depth = camera->NearClipPlane();
    const Vector3 a = camera->ViewportToWorldPoint(Vector3(pointer.x, pointer.y, depth));
    const Vector3 b = camera->ViewportToWorldPoint(Vector3(pointer.x, pointer.y, depth + 1));
    const float t = b.z != a.z ? -a.z / (b.z - a.z) : 0.0f;
    _mousePosition = Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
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
