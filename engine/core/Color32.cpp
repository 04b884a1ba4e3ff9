/*
 * Quantises float colours to bytes and interpolates between byte colours without a detour through
 * floats in [0, 1].
 */
#include "engine/core/Color32.h"

#include "engine/core/Mathf.h"

namespace ambient {

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundHalfEven(Mathf::Clamp01(channel) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
    // The difference is computed as int, so it may be negative. The cast truncates, unlike ToByte:
    // 0 to 255 at 0.5 gives 127.
    return static_cast<std::uint8_t>(from + (to - from) * t);
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    t = Mathf::Clamp01(t);
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

}  // namespace ambient
