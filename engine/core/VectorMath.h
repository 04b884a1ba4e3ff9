/*
 * Templates that build on the members of the vector type V, such as SqrMagnitude, Dot,
 * LerpUnclamped and the arithmetic operators. SmoothDampOf also indexes components 0 to N - 1, so
 * N must match the dimension of V.
 */
#pragma once
// Shared bodies of the vector operations that are the same for every dimension (internal to engine/core).
#include <cmath>

#include "engine/core/Mathf.h"

namespace ambient::detail {

template <class V>
V NormalizedOf(V v) {
    const float magnitude = v.Magnitude();
    // Too short a vector gives zero instead of a division that would blow up rounding noise.
    return magnitude > 1e-5f ? v / magnitude : V{};
}

// Degrees; 0 when either vector is practically zero.
template <class V>
float AngleOf(V from, V to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN, hence the clamp.
    return std::acos(Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

template <class V>
V ClampedLerp(V a, V b, float t) {
    return V::LerpUnclamped(a, b, Mathf::Clamp01(t));
}

template <class V>
V MoveTowardsOf(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test guards the division below. The sign test is needed because squaring hides a
    // negative step, which is meant to move away from the target. From (0, 0) to (3, 4), a step of
    // 2 gives (1.2, 1.6).
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitudeOf(V v, float maxLength) {
    const float sqrMagnitude = v.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMagnitude) * maxLength;
}

// The per-component form of the float spring, with the speed limit on the whole vector.
template <class V, int N>
V SmoothDampOf(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): smoothTime 0.2 and deltaTime 0.1 give x = 1 and decay 1 / 2.715, about
    // 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTo = target;
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = change.SqrMagnitude();
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    // Shifts the working target to match the limited change; originalTo keeps the real one for the
    // overshoot test.
    target = current - change;
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    float overshoot = 0.0f;
    for (int i = 0; i < N; ++i) overshoot += (originalTo[i] - current[i]) * (output[i] - originalTo[i]);
    // A positive dot product means output has passed the real target, so it stops there.
    if (overshoot > 0.0f) {
        output = originalTo;
        velocity = V{};
    }
    return output;
}

}  // namespace ambient::detail
