/*
 * Implements the longer two-component vector operations, mostly by handing them to helpers in
 * detail. The SmoothDamp overload without a time step reads it from the clock current on this
 * thread, so its result depends on which runtime is running.
 */
#include "engine/core/Vector2.h"

#include "engine/core/Time.h"
#include "engine/core/VectorMath.h"

namespace ambient {

Vector2 Vector2::Normalized() const {
    return detail::NormalizedOf(*this);
}
float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return detail::ClampedLerp(a, b, t);
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return detail::MoveTowardsOf(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return detail::AngleOf(from, to);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The cross product gives the side: from (1, 0) to (0, 1) it is 1, so counter-clockwise turns
    // are positive with y up.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return detail::ClampMagnitudeOf(v, maxLength);
}
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    // The normal must have unit length. Direction (1, -1) on normal (0, 1) has dot -1 and comes
    // out as (1, 1).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothDampOf<Vector2, 2>(current, target, currentVelocity, smoothTime, maxSpeed,
                                            deltaTime);
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}

}  // namespace ambient
