/*
 * Implements the Vector3 operations that are not inline. Those that work alike in any dimension
 * forward to the templates in VectorMath.h, while projection, reflection and rotation are worked
 * out here. RotateTowards and SlerpUnclamped both split a vector into direction and length, turn
 * the direction with RotateUnit and treat the length separately; when either length is too small
 * to give a direction, they fall back to straight-line movement.
 */
#include "engine/core/Vector3.h"

#include "engine/core/Time.h"
#include "engine/core/VectorMath.h"

namespace ambient {

namespace {

// Any unit vector at right angles to a unit vector.
Vector3 Perpendicular(Vector3 unit) {
    // The helper axis must not be nearly parallel to unit, or the cross product would vanish; once
    // |x| reaches 0.9, |y| is at most about 0.44, so Up is far enough away.
    const Vector3 p = Vector3::Cross(unit, std::fabs(unit.x) < 0.9f ? Vector3::Right() : Vector3::Up());
    return p.Normalized();
}

// Rotates unit vector a towards unit vector b by the given angle (radians) in their common plane.
Vector3 RotateUnit(Vector3 a, Vector3 b, float radians) {
    const float dot = Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    // Removing the part of b that lies along a leaves the direction in which a turns towards b.
    Vector3 ortho = b - a * dot;
    if (ortho.SqrMagnitude() < 1e-12f) {
        if (dot > 0.0f) return a;
        // Opposite vectors share no single plane, so any perpendicular serves as the turning
        // direction.
        ortho = Perpendicular(a);
    } else {
        ortho = ortho.Normalized();
    }
    return a * std::cos(radians) + ortho * std::sin(radians);
}

}  // namespace

Vector3 Vector3::Normalized() const {
    return detail::NormalizedOf(*this);
}
float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return detail::ClampedLerp(a, b, t);
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return detail::MoveTowardsOf(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentLength = current.Magnitude();
    const float targetLength = target.Magnitude();
    if (currentLength < 1e-5f || targetLength < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 from = current / currentLength;
    const Vector3 to = target / targetLength;
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Returning the target direction itself within reach avoids both overshoot and rounding drift.
    const Vector3 direction = angle <= maxRadiansDelta ? to : RotateUnit(from, to, maxRadiansDelta);
    return direction * Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return detail::AngleOf(from, to);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Parallel and opposite vectors have a zero cross product and take the positive sign, so a
    // half turn gives 180, not -180.
    return Angle(from, to) * (Dot(axis, Cross(from, to)) >= 0.0f ? 1.0f : -1.0f);
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrMagnitude = Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon) return Zero();
    const float dot = Dot(v, onNormal);
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives
    // x = 2 * 6 / 4 = 3.
    return {onNormal.x * dot / sqrMagnitude, onNormal.y * dot / sqrMagnitude,
            onNormal.z * dot / sqrMagnitude};
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    // Expects a unit normal: (1, -1, 0) against (0, 1, 0) gives (1, 1, 0).
    return direction - 2.0f * Dot(normal, direction) * normal;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return detail::ClampMagnitudeOf(v, maxLength);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float lengthA = a.Magnitude();
    const float lengthB = b.Magnitude();
    if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 from = a / lengthA;
    const Vector3 to = b / lengthB;
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Angle and length both advance by t: halfway from (1, 0, 0) to (0, 3, 0) is 45 degrees at
    // length 2.
    return RotateUnit(from, to, angle * t) * (lengthA + (lengthB - lengthA) * t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothDampOf<Vector3, 3>(current, target, currentVelocity, smoothTime, maxSpeed,
                                            deltaTime);
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}

}  // namespace ambient
