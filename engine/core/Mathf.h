#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace ambient::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
// The smallest positive float (a denormal), the threshold for "practically zero" lengths.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// 0 when a == b (no division by zero).
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}
float Repeat(float t, float length);
float PingPong(float t, float length);
// Difference target - current wrapped into (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target; the velocity persists between calls through currentVelocity.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Uses the current frame duration.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);
bool Approximately(float a, float b);
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundHalfEven(float f);
int RoundToInt(float f);  // the same rounding
int FloorToInt(float f);
int CeilToInt(float f);
float Round(float f);  // halves to even
// Classic improved gradient noise, remapped to [0, 1]; deterministic and continuous.
float PerlinNoise(float x, float y);

}  // namespace ambient::Mathf
