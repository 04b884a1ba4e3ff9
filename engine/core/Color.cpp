/*
 * Converts colours between RGB and HSV and between gamma-encoded and linear values. The HSV pair
 * treats hue as a fraction of a full turn split into six sectors, while the transfer functions
 * work on each colour channel alone.
 */
#include "engine/core/Color.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace ambient {

namespace {

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    if (std::isnan(h)) h = 0.0f;  // a hue that is not finite reads as red
    // The remainder folds a hue that rounds up to exactly 6 back into sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.5 at full s and v
    // gives sector 3, f = 0 and {0, 1, 1}, cyan.
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float maxC = std::fmax(c.r, std::fmax(c.g, c.b));
    const float minC = std::fmin(c.r, std::fmin(c.g, c.b));
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; returning here also avoids dividing by zero.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (maxC == c.r)
        sixths = (c.g - c.b) / delta;
    else if (maxC == c.g)
        sixths = 2.0f + (c.b - c.r) / delta;
    else
        sixths = 4.0f + (c.r - c.g) / delta;
    // Wraps negative hues: magenta (1, 0, 1) gives -1 sixth, which becomes 5/6.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

Color Color::Linear() const {
    return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}
Color Color::Gamma() const {
    return {ToGamma(r), ToGamma(g), ToGamma(b), a};
}

}  // namespace ambient
