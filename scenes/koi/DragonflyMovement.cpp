/*
 * Steers an object towards a target by blending its up direction with the direction to the target
 * each frame, then moving it along the blend. The rotation written at the end of a step is read
 * back as the heading in the next, so the transform itself carries the steering state. The start
 * and stop events fire only when the flying state changes.
 */
#include "scenes/koi/DragonflyMovement.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DragonflyMovement, [](auto& t) {
    using D = DragonflyMovement;
    t.Field("MinimumSpeed", &D::MinimumSpeed)
        .Field("MaximumSpeed", &D::MaximumSpeed)
        .Field("MaximumDistance", &D::MaximumDistance)
        .Field("Force", &D::Force);
});

void DragonflyMovement::Update() {
    Transform& t = GetTransform();
    const Vector3 pos = t.Position();
    const Vector2 p(pos.x, pos.y);
    const Vector3 up3 = t.Up();
    const Vector2 u(up3.x, up3.y);
    const float dt = Time::DeltaTime();

    const Vector2 toTarget = _target - p;
    const float d = toTarget.Magnitude();
    const Vector2 dir = d > 1e-5f ? toTarget / d : Vector2(0.0f, 0.0f);
    // Speed scales with distance: limits of 1 and 5 over a distance of 10 give 3 at 5 units away.
    const float speed = MinimumSpeed + (MaximumSpeed - MinimumSpeed) * Mathf::Clamp01(d / MaximumDistance);
    const Vector2 h = u + dir * (Force * dt);
    const float hl = h.Magnitude();
    _velocity = hl > 1e-5f ? h * (speed / hl) : Vector2(0.0f, 0.0f);

    // At speed 3 and a step of 0.02, flight needs at least 0.12 units left.
    if (2.0f * speed * dt <= d) {
        if (!_flying) {
            _flying = true;
            _onFly.Invoke(this);
        }
        t.SetPosition(Vector3(pos.x + _velocity.x * dt, pos.y + _velocity.y * dt, pos.z));
        // Counter-clockwise from up is positive, as the sprite faces.
        const float angle = Vector2::SignedAngle(Vector2(0.0f, 1.0f), h);
        t.SetEulerAngles(Vector3(0.0f, 0.0f, angle));
    } else if (_flying) {
        _flying = false;
        _onStop.Invoke(this);
    }
}

}  // namespace ambient
