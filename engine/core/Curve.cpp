/*
 * Evaluates a keyframed curve by cubic Hermite interpolation. The constructors, SetKeys and AddKey
 * keep the keys in ascending time, which Evaluate needs for its binary search. Outside the keyed
 * range the value of the nearest end key holds.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace ambient {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

Curve::Curve(std::initializer_list<Keyframe> keys) : _keys(keys) {
    Sort();
}
Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    Sort();
}

void Curve::Sort() {
    // Stable, so keys sharing a time keep the order they were given in.
    std::stable_sort(_keys.begin(), _keys.end(), EarlierKey);
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    Sort();
}

int Curve::AddKey(Keyframe key) {
    // Inserts after any keys with the same time, matching the order Sort would give, and returns
    // the new key's index.
    const auto index = std::upper_bound(_keys.begin(), _keys.end(), key, EarlierKey) - _keys.begin();
    _keys.insert(_keys.begin() + index, key);
    return static_cast<int>(index);
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the curve shrinks to its start key.
    if (timeStart == timeEnd) return Curve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return Curve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return Curve{Keyframe(timeStart, valueStart)};
    return Curve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    // Written so that NaN reads as the first key.
    if (!(t > _keys.front().time)) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    // The end checks leave t strictly inside the range, so `next` has a predecessor and is not the
    // end. Its time is above t, which keeps dt positive even among keys with equal times.
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // An infinite tangent on either side makes the segment a step that holds its left value.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt rescales them to s. With values 0 and 1 and flat
    // tangents, s = 0.25 gives 0.15625.
    return h00 * k0.value + h10 * (k0.outTangent * dt) + h01 * k1.value + h11 * (k1.inTangent * dt);
}

}  // namespace ambient
