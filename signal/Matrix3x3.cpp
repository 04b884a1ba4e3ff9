/*
 * Writes out 3 × 3 matrix arithmetic element by element, each operation returning a new value and
 * leaving its operands alone. The inverse is the transposed cofactor matrix divided by the
 * determinant, and it is the one operation here that throws.
 */
#include "signal/Matrix3x3.h"

#include <cmath>

#include "signal/Exceptions.h"

namespace ambient {

Matrix3x3 Matrix3x3::Inverse(const Matrix3x3& m) {
    // These minors of the first row serve twice: they give the determinant and, with b negated,
    // the first column of the inverse.
    const float a = m.m11 * m.m22 - m.m12 * m.m21;
    const float b = m.m10 * m.m22 - m.m12 * m.m20;
    const float c = m.m10 * m.m21 - m.m11 * m.m20;
    const float det = m.m00 * a - m.m01 * b + m.m02 * c;
    // Singular relative to the matrix's own scale: small noises make small but well-conditioned
    // matrices, while a unit-scale matrix with a determinant below 1e-6 still counts as singular.
    double scale = 0.0;
    // The scale is cubed because a determinant is a sum of products of three elements. A diagonal
    // of 0.001 has a determinant of about 1e-9 against a limit of 1e-15 and passes; a diagonal of
    // 1, 1, 1e-7 falls below its limit of 1e-6 and throws.
    for (float v : {m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22})
        scale = std::fmax(scale, std::fabs(double(v)));
    // The zero matrix needs its own test, since 0 >= 0 would let it through. A NaN element is
    // skipped by fmax but makes the determinant NaN, which the first test catches.
    if (!std::isfinite(det) || !(std::fabs(double(det)) >= double(1e-6f) * scale * scale * scale) ||
        scale == 0.0)
        throw InvalidOperationException("Matrix is not invertible");
    return Matrix3x3(a / det, -(m.m01 * m.m22 - m.m02 * m.m21) / det, (m.m01 * m.m12 - m.m02 * m.m11) / det,
                     -b / det, (m.m00 * m.m22 - m.m02 * m.m20) / det, -(m.m00 * m.m12 - m.m02 * m.m10) / det,
                     c / det, -(m.m00 * m.m21 - m.m01 * m.m20) / det, (m.m00 * m.m11 - m.m01 * m.m10) / det);
}

Matrix3x3 operator+(const Matrix3x3& a, const Matrix3x3& b) {
    return Matrix3x3(a.m00 + b.m00, a.m01 + b.m01, a.m02 + b.m02, a.m10 + b.m10, a.m11 + b.m11, a.m12 + b.m12,
                     a.m20 + b.m20, a.m21 + b.m21, a.m22 + b.m22);
}

Matrix3x3 operator-(const Matrix3x3& a, const Matrix3x3& b) {
    return Matrix3x3(a.m00 - b.m00, a.m01 - b.m01, a.m02 - b.m02, a.m10 - b.m10, a.m11 - b.m11, a.m12 - b.m12,
                     a.m20 - b.m20, a.m21 - b.m21, a.m22 - b.m22);
}

// Rows of a times columns of b, so the order matters: (a * b) * v applies b first, then a.
Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b) {
    return Matrix3x3(
        a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20, a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21,
        a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22, a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20,
        a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21, a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22,
        a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20, a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21,
        a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22);
}

Vector3 operator*(const Matrix3x3& m, const Vector3& v) {
    return Vector3(m.m00 * v.x + m.m01 * v.y + m.m02 * v.z, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z,
                   m.m20 * v.x + m.m21 * v.y + m.m22 * v.z);
}

}  // namespace ambient
