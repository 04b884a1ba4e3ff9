/*
 * Turns a position into a colour by looking it up in two separate key lists, one for colour and
 * one for alpha. Both lookups share one template, which relies on the keys being in time order;
 * SetKeys restores that order whenever the lists are replaced.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace ambient {

namespace {

// Keys are sorted by time. Blend interpolates between neighbours; Fixed takes the first key at or after t.
template <class Key, class Value, class Get, class Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get get, Mix mix) {
    if (keys.empty()) return none;
    const auto next = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
    // Past the last key, and also for a NaN t, which matches no key.
    if (next == keys.end()) return get(keys.back());
    if (mode == GradientMode::Fixed || next == keys.begin()) return get(*next);
    const Key& k0 = *(next - 1);
    // The previous key failed the search, so its time is below t and the divisor is above zero.
    // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    const float f = (t - k0.time) / (next->time - k0.time);
    return mix(get(k0), get(*next), f);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : _mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    // The stable sort keeps keys with equal times in the order given, which decides the colour on
    // each side of a hard step.
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    Color c = EvaluateKeys(
        _colorKeys, t, _mode, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
    // Replaces whatever alpha the colour keys carried.
    c.a = EvaluateKeys(
        _alphaKeys, t, _mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
    return c;
}

}  // namespace ambient
