/*
 * Turns 32-bit words from a small generator into uniform numbers, points and rotations. Every draw
 * goes through NextUInt, which advances the state Current picks: the one given to SetCurrent, or
 * else the thread's own. How many words a function draws, and in which order, is part of what a
 * seed reproduces, so changing either shifts all later results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace ambient {

namespace {

constexpr double TWO_PI = 6.283185307179586476925;

// Advances x by a fixed step on each call, so calls in a row on the same x give different words.
constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Random::State SeededState(int seed) {
    // Widening through the signed type keeps negative seeds apart: -1 becomes 64 one bits.
    std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    Random::State s{{std::uint32_t(a), std::uint32_t(a >> 32), std::uint32_t(b), std::uint32_t(b >> 32)}};
    // xoshiro's only bad state; splitmix practically never yields it.
    if ((s.s[0] | s.s[1] | s.s[2] | s.s[3]) == 0) s.s[0] = 1;
    return s;
}

// k must lie in 1 to 31, since a shift by 32 is undefined.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// [0, 1] inclusive of both ends.
double UnitInclusive(std::uint32_t bits) {
    return bits / 4294967295.0;
}
// [0, 1), for angles, where both ends are the same direction.
double UnitExclusive(std::uint32_t bits) {
    return bits / 4294967296.0;
}

// Without a current runtime (tools, tests of plain code), each thread draws from its own state.
thread_local Random::State t_ownState = SeededState(0);
// Not owned: the state must outlive its time as the current one.
thread_local Random::State* t_current = nullptr;

Random::State& Current() {
    return t_current ? *t_current : t_ownState;
}

}  // namespace

Random::State Random::Seeded(int seed) {
    return SeededState(seed);
}
void Random::SetCurrent(State* state) {
    t_current = state;
}

void Random::InitState(int seed) {
    Current() = SeededState(seed);
}
Random::State Random::GetState() {
    return Current();
}
void Random::SetState(const State& state) {
    State& s = Current();
    s = state;
    // From all zeros the xors and shifts below would yield zeros forever, so a restored state gets
    // the same guard as a seeded one.
    if ((s.s[0] | s.s[1] | s.s[2] | s.s[3]) == 0) s.s[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t* s = Current().s;
    // The result comes from s[1] before the state moves on.
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Range(float a, float b) {
    const double u = UnitInclusive(NextUInt());
    // Weighted form: u = 0 gives a and u = 1 gives b exactly.
    return static_cast<float>(double(a) * (1.0 - u) + double(b) * u);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Subtracting in 64 bits avoids int overflow; the widest span, 4294967295, still fits in 32
    // bits.
    const std::uint32_t span = static_cast<std::uint32_t>(std::int64_t(b) - std::int64_t(a));
    // Lemire's multiply-and-reject: unbiased for every span.
    std::uint64_t m = std::uint64_t(NextUInt()) * span;
    std::uint32_t low = std::uint32_t(m);
    if (low < span) {
        // Equals 2^32 mod span. For span 6 it is 4, so low words 0 to 3 are redrawn, leaving each
        // result equally many words.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t(NextUInt()) * span;
            low = std::uint32_t(m);
        }
    }
    // The high half of the product is already in [0, span), so b is never returned.
    return static_cast<int>(std::int64_t(a) + std::int64_t(m >> 32));
}

float Random::Value() {
    return static_cast<float>(UnitInclusive(NextUInt()));
}

Vector2 Random::InsideUnitCircle() {
    // Area grows with the square of the radius, so the root evens out the density: 0.25 gives
    // radius 0.5, which encloses a quarter of the disc.
    const double r = std::sqrt(UnitInclusive(NextUInt()));
    const double angle = TWO_PI * UnitExclusive(NextUInt());
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
}

Vector3 Random::OnUnitSphere() {
    // Slices of equal height on a sphere have equal area, so a uniform z spreads points evenly.
    const double z = 2.0 * UnitInclusive(NextUInt()) - 1.0;
    const double angle = TWO_PI * UnitExclusive(NextUInt());
    const double r = std::sqrt(std::fmax(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)),
            static_cast<float>(z)};
}

Vector3 Random::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    // Volume grows with the cube of the radius: a draw of 0.125 gives radius 0.5, which holds an
    // eighth of the ball.
    return direction * static_cast<float>(std::cbrt(UnitInclusive(NextUInt())));
}

Quaternion Random::Rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    const double u1 = UnitInclusive(NextUInt());
    const double a2 = TWO_PI * UnitExclusive(NextUInt());
    const double a3 = TWO_PI * UnitExclusive(NextUInt());
    // The squares of s1 and s2 add up to 1, so only float rounding is left for Normalized to
    // correct.
    const double s1 = std::sqrt(1.0 - u1);
    const double s2 = std::sqrt(u1);
    return Quaternion(float(s1 * std::sin(a2)), float(s1 * std::cos(a2)), float(s2 * std::sin(a3)),
                      float(s2 * std::cos(a3)))
        .Normalized();
}

}  // namespace ambient
