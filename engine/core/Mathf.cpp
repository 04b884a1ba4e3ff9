/*
 * Scalar helpers for wrapping, easing, rounding and noise. The angle functions reduce to
 * DeltaAngle, which finds the shortest signed turn, and then reuse the plain versions, so their
 * results may lie outside 0 to 360. Conversions to int go through one saturating helper. The noise
 * hashes lattice cells through a fixed table, so it depends on nothing but its inputs; the only
 * state is the velocity that SmoothDamp callers keep between steps.
 */
#include "engine/core/Mathf.h"

#include <cmath>

#include "engine/core/Time.h"

namespace ambient::Mathf {

namespace {

// Out-of-range and NaN inputs saturate instead of the undefined float-to-int conversion.
int SaturatingToInt(float f) {
    if (std::isnan(f)) return 0;
    // This is 2^31, the first float too big for an int, hence >=. The lower limit is itself a
    // valid int, so its test is strict.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

}  // namespace

float Repeat(float t, float length) {
    // Floor rounds towards negative infinity, so negative input wraps upwards: Repeat(-1, 3) is -1
    // + 3 = 2. The clamp catches rounding errors just outside the range, so the result can equal
    // length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of the doubled range back: for length 3, t = 4 gives 3 - 1 = 2.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Takes the shorter way round: from 10 to 350 the wrapped difference is 340, which becomes
    // -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Checked before stepping so that the value never overshoots. A negative maxDelta fails this
    // test and moves the value away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at the equivalent of target nearest to current, so the step may pass 360: from 350
    // towards 20 by 15 gives 365.
    return MoveTowards(current, current + d, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x), which stays between 0 and 1 for any step of zero or
    // more.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed: the spring chases a substitute target at most
    // maxSpeed * smoothTime away. The real one is kept in originalTo for the arrival test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The two sides agree when a rising value has passed the target, or when a falling one has
    // reached it or gone below.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Arrived (or would overshoot): stop there. The velocity is exactly zero, also for a zero step.
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger operand. The tiny absolute floor is needed because the
    // comparison is strict: without it, 0 and 0 would not match.
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

// The default floating-point rounding mode rounds halves to even.
float Round(float f) {
    return std::nearbyint(f);
}
int RoundHalfEven(float f) {
    return SaturatingToInt(std::nearbyint(f));
}
int RoundToInt(float f) {
    return RoundHalfEven(f);
}
int FloorToInt(float f) {
    return SaturatingToInt(std::floor(f));
}
int CeilToInt(float f) {
    return SaturatingToInt(std::ceil(f));
}

namespace {

constexpr unsigned char PERMUTATION[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) {
    // The mask wraps the index, so callers can pass sums above 255.
    return PERMUTATION[i & 255];
}

float Fade(float t) {
    // The slope and curvature of this quintic are zero at 0 and 1, so neighbouring noise cells
    // join without visible creases.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The improved-noise gradient set restricted to the z = 0 plane.
float Grad(int hash, float x, float y) {
    // The low four bits choose the gradient: bits 0 and 1 set the signs, the full value picks the
    // axes. For 5 the result is -x, for 12 it is y + x.
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0f);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// The lattice cell index modulo 256, valid for any finite coordinate.
int Cell(float floored) {
    // Inside the int range the low byte of the two's-complement integer is the same residue.
    if (floored > -2147483648.0f && floored < 2147483648.0f) return static_cast<int>(floored) & 255;
    const float m = std::fmod(floored, 256.0f);
    return static_cast<int>(m < 0.0f ? m + 256.0f : m) & 255;
}

}  // namespace

float PerlinNoise(float x, float y) {
    // Infinity or NaN would leave no usable fraction within a cell, so the middle value is
    // returned.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = Cell(fx);
    const int yi = Cell(fy);
    x -= fx;
    y -= fy;
    const float u = Fade(x);
    const float v = Fade(y);
    // a and b hash the left and right columns of the cell; adding 1 to either below selects the
    // upper row.
    const int a = Perm(xi) + yi;
    const int b = Perm(xi + 1) + yi;
    const float n = LerpUnclamped(
        LerpUnclamped(Grad(Perm(a), x, y), Grad(Perm(b), x - 1.0f, y), u),
        LerpUnclamped(Grad(Perm(a + 1), x, y - 1.0f), Grad(Perm(b + 1), x - 1.0f, y - 1.0f), u), v);
    // At whole-number coordinates the corner contributes 0, so the result there is exactly 0.5.
    return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace ambient::Mathf
