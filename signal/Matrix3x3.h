#pragma once
#include "engine/core/Vector3.h"

namespace ambient {

// Row-major 3 × 3 matrix: mRC is row R, column C.
struct Matrix3x3 {
    float m00 = 0, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 0, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 0;

    Matrix3x3() = default;
    explicit Matrix3x3(float diagonalValue) : m00(diagonalValue), m11(diagonalValue), m22(diagonalValue) {}
    Matrix3x3(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21,
              float a22)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22) {}

    static Matrix3x3 Identity() { return Matrix3x3(1.0f); }

    // Throws InvalidOperationException "Matrix is not invertible" when |det| < 1e-6 × s³, s the
    // largest absolute element (or when det is not finite).
    static Matrix3x3 Inverse(const Matrix3x3& m);

    friend Matrix3x3 operator+(const Matrix3x3& a, const Matrix3x3& b);
    friend Matrix3x3 operator-(const Matrix3x3& a, const Matrix3x3& b);
    friend Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b);
    friend Vector3 operator*(const Matrix3x3& m, const Vector3& v);
    friend bool operator==(const Matrix3x3&, const Matrix3x3&) = default;
};

}  // namespace ambient
