/*
 * Provides a two-component 32-bit integer vector with conversions to and from the float one. Going
 * to Vector2 needs an explicit cast, and coming back needs a named choice of rounding. Equality
 * and the std::hash specialisation at the end use the same two fields, so the type can be a key in
 * unordered containers.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Vector2.h"

namespace ambient {

struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }
    static constexpr Vector2Int Right() { return {1, 0}; }

    // A float holds every integer only up to 2^24 in size, so 16777217 becomes 16777216.
    constexpr explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    // Computed in 32 bits: with both components within plus or minus 32767 the sum is at most
    // 2147352578 and fits.
    constexpr std::int32_t SqrMagnitude() const { return x * x + y * y; }
    // Casting one factor makes each product a double, so 100000 squared does not overflow as it
    // would in 32 bits.
    float Magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }

    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).Magnitude(); }
    static Vector2Int RoundToInt(Vector2 v);  // halves to even
    static Vector2Int FloorToInt(Vector2 v);
    static Vector2Int CeilToInt(Vector2 v);
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, std::int32_t s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2Int operator*(std::int32_t s, Vector2Int a) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
};

}  // namespace ambient

template <>
struct std::hash<ambient::Vector2Int> {
    std::size_t operator()(ambient::Vector2Int v) const noexcept {
        // Going through uint32 stops a negative y from sign-extending over x's half: (1, -1) packs
        // to 0x00000001FFFFFFFF.
        return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    }
};
