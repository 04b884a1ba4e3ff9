/*
 * Flies a dragonfly to its target along a wavering path. SetTarget stores the goal and an interim
 * target straight ahead; Update steers toward the interim one and replaces it at random intervals
 * with a point near the goal's direction. Inside the stop distance it brakes instead. The flying
 * flag makes the take-off and stop events fire once per flight.
 */
#include "scenes/koi/DragonflyErraticMovement.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DragonflyErraticMovement, [](auto& t) {
    using D = DragonflyErraticMovement;
    t.Field("MinimumSpeed", &D::MinimumSpeed)
        .Field("MaximumSpeed", &D::MaximumSpeed)
        .Field("MaximumDistance", &D::MaximumDistance)
        .Field("Acceleration", &D::Acceleration)
        .Field("StopDistance", &D::StopDistance)
        .Field("RotateSpeed", &D::RotateSpeed)
        .Field("RedirectMinInterval", &D::RedirectMinInterval)
        .Field("RedirectMaxInterval", &D::RedirectMaxInterval)
        .Field("RedirectAmount", &D::RedirectAmount);
});

namespace {
// Rotates counter-clockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1).
Vector2 Turn(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}
}  // namespace

void DragonflyErraticMovement::SetTarget(Vector2 target) {
    _target = target;
    const Transform& t = GetTransform();
    const Vector3 p = t.Position(), u = t.Up();
    // Starting along the current heading means the turn toward the goal begins only when the
    // redirect timer runs out.
    _currentTarget = Vector2(p.x, p.y) + Vector2(u.x, u.y) * MaximumDistance;
    _redirectTimer = Random::Range(RedirectMinInterval, RedirectMaxInterval);
}

void DragonflyErraticMovement::Update() {
    Transform& t = GetTransform();
    const Vector3 pos = t.Position();
    const Vector2 p(pos.x, pos.y);
    const Vector3 up3 = t.Up();
    const Vector2 u(up3.x, up3.y);
    const float dt = Time::DeltaTime();
    const float d = (_target - p).Magnitude();

    if (d >= StopDistance) {
        if (!_flying) {
            _flying = true;
            _onFly.Invoke(this);
        }
        _redirectTimer -= dt;
        if (_redirectTimer <= 0.0f) {
            // The deviation shrinks on approach: at half of MaximumDistance, a RedirectAmount of
            // 40 allows 20 degrees either way. The zero test avoids dividing by zero.
            const float k = MaximumDistance == 0.0f ? 0.0f : Mathf::Clamp01(d / MaximumDistance);
            const float a = RedirectAmount * k;
            _currentTarget = p + Turn(_target - p, Random::Range(-a, a));
            _redirectTimer = Random::Range(RedirectMinInterval, RedirectMaxInterval);
        }
        const Vector2 v = _currentTarget - p;
        const float desired =
            MinimumSpeed +
            (MaximumSpeed - MinimumSpeed) *
                (MaximumDistance == 0.0f ? 0.0f : Mathf::Clamp01(v.Magnitude() / MaximumDistance));
        // The outer clamp lifts a dragonfly at rest straight to MinimumSpeed; above that,
        // Acceleration limits the change.
        _speed =
            Mathf::Clamp(Mathf::MoveTowards(_speed, desired, Acceleration * dt), MinimumSpeed, MaximumSpeed);
        const float s = Vector2::SignedAngle(u, v);
        const float limit = RotateSpeed * dt;
        const Vector3 e = t.EulerAngles();
        // The turn per frame is capped: at a RotateSpeed of 90 and a 0.02 second frame, by 1.8
        // degrees.
        t.SetEulerAngles(Vector3(e.x, e.y, e.z + Mathf::Clamp(s, -limit, limit)));
    } else {
        _speed = Mathf::MoveTowards(_speed, 0.0f, Acceleration * dt);
        // The stop event waits until the speed is exactly 0, which MoveTowards reaches without
        // overshooting; until then the dragonfly still glides.
        if (_speed == 0.0f && _flying) {
            _flying = false;
            _onStop.Invoke(this);
        }
    }
    // Up is read again here, so the move follows the heading just set.
    t.SetPosition(t.Position() + t.Up() * (_speed * dt));
}

}  // namespace ambient
