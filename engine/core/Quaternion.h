/*
 * Stores a rotation as four floats and gives the ways to build, combine, blend and apply it.
 * Products chain rotations with the right-hand factor acting first, and the product with a vector
 * turns that vector. Inverse and both products work on the components as they are, so they rely on
 * unit length; Normalize restores it where rounding or hand-set fields have lost it.
 */
#pragma once
#include "engine/core/Vector3.h"

namespace ambient {

// Rotations in a left-handed frame, +y up, forward +z. Angles in degrees.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Roll about z first, then pitch about x, then yaw about y: yaw * pitch * roll.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in [0, 360).
    Vector3 EulerAngles() const;
    // The axis may have any length; a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The sign is flipped to make w non-negative first, so degrees ends in [0, 180]; with no turn
    // to speak of, the axis reads as Right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Slerps by maxDegreesDelta / angle, capped at 1 so it can't overshoot: 30 of 90 degrees gives
    // a third of the way.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(Quaternion a, Quaternion b);
    // The conjugate, which undoes q only when q has unit length.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Normalize(Quaternion q);
    Quaternion Normalized() const { return Normalize(*this); }

    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Compares components exactly, so q and -q differ here though they are the same rotation and
    // Angle puts them 0 apart.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

}  // namespace ambient
