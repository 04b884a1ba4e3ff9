/*
 * Small matrix helpers for column-major 4x4 floats, where translation sits in elements 12 to 14
 * and vectors are columns multiplied from the right.
 */
#pragma once
// Private to engine/render: the few 4x4 operations the renderer needs on column-major floats.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace ambient::render_math {

// A colour channel in [0, 1] as a byte, rounded to nearest.
inline std::uint8_t ColorByte(float v) {
    // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Mat4 {
    float m[16];
    // Row 0, column 3 is m[12].
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 FromMatrix(const Matrix4x4& matrix) {
    Mat4 out;
    // The raw copy is only valid while both types have the same size.
    static_assert(sizeof(Matrix4x4) == sizeof(out.m));
    std::memcpy(out.m, &matrix, sizeof out.m);
    return out;
}

inline Mat4 Identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

// The product applies b first, then a.
inline Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

// Takes w as 1 and does not divide by the resulting w, so it suits affine matrices, not
// projections.
inline Vector3 TransformPoint(const Mat4& a, float x, float y, float z) {
    return Vector3(a.m[0] * x + a.m[4] * y + a.m[8] * z + a.m[12],
                   a.m[1] * x + a.m[5] * y + a.m[9] * z + a.m[13],
                   a.m[2] * x + a.m[6] * y + a.m[10] * z + a.m[14]);
}

inline Vector3 Translation(const Mat4& a) {
    return Vector3(a.m[12], a.m[13], a.m[14]);
}

}  // namespace ambient::render_math
