#pragma once
#include <vector>

#include "engine/core/Color.h"

namespace ambient {

struct GradientColorKey {
    Color color;
    float time = 0.0f;
    friend constexpr bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    friend constexpr bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode { Blend, Fixed };

// Colour keys and alpha keys are evaluated independently; without keys the gradient is opaque white.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // t in [0, 1]. Blend: linear between neighbouring keys, clamped outside. Fixed: the first key at or
    // after t (the last key past the end).
    Color Evaluate(float t) const;

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> _colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
    std::vector<GradientAlphaKey> _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
    GradientMode _mode = GradientMode::Blend;
};

}  // namespace ambient
