/*
 * Holds an RGBA colour as four floats with component-wise arithmetic. Nothing here clamps on
 * construction or in the operators, so sums and scaled values may leave [0, 1] on the way to a
 * result. Arithmetic, interpolation and comparison treat alpha like the other channels, whereas
 * the transfer functions and Grayscale do not use it to alter colour.
 */
#pragma once
#include "engine/core/Vector4.h"

namespace ambient {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Zero by default, so Color() equals Clear(), while the constructor from three channels gives
    // an opaque colour.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit in both directions, so a vector never turns into a colour unasked; x, y, z, w map
    // to r, g, b, a.
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Indices are not range-checked: anything other than 0, 1 or 2 reaches alpha.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    static Color Lerp(Color from, Color to, float t);
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6 at t = 1.5 gives 0.8. Lerp clamps t first
    // and then calls this.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Hue, saturation and value each in [0, 1].
    static Color HSVToRGB(float h, float s, float v);
    // Alpha is dropped, and a grey input gives hue 0. v is the largest channel, so it exceeds 1
    // when the input does.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // sRGB transfer function, alpha untouched.
    Color Linear() const;
    Color Gamma() const;
    // The weights sum to 1, so a grey keeps its own level.
    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    // Alpha is added too: two opaque colours sum to an alpha of 2.
    constexpr Color& operator+=(Color o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel-by-channel product, as for a tint; multiplying by White() changes nothing.
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    // Exact float comparison with no tolerance, so a colour holding NaN is unequal even to itself.
    friend constexpr bool operator==(Color x, Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

}  // namespace ambient
