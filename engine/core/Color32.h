/*
 * Stores an RGBA colour in four bytes, converting to and from the float Color.
 */
#pragma once
#include <cstdint>

#include "engine/core/Color.h"

namespace ambient {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    // Opaque unless told otherwise, whereas the default constructor leaves alpha at 0.
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1], scaled by 255 and rounded half to even.
    explicit Color32(Color c);
    // Implicit because byte values fit in floats; the opposite direction rounds and has to be
    // requested.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    static Color32 Lerp(Color32 from, Color32 to, float t);

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

}  // namespace ambient
