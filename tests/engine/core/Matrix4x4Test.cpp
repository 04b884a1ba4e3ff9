/*
 * Checks matrix building, inversion and projection against results worked out by other means.
 * Transforms are compared with the same steps done by quaternion and vector arithmetic, inverses
 * by multiplying back to the identity. Projections are checked at corners and depths of the view
 * volume.
 */
#include "engine/core/Matrix4x4.h"

#include <gtest/gtest.h>

#include "TestUtil.h"

namespace ambient {
namespace {

// Compares entry by entry with an absolute tolerance, so matrices with large entries may need a
// wider one.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
    return true;
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 position(1, 2, 3), scale(2, 3, 4);
    const Quaternion rotation = Quaternion::Euler(10, 70, -30);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, -1, 2), Vector3(-5, 0.5f, 3)}) {
        // Worked out without any matrix. Direction vectors go through the same scale and rotation
        // but leave out the position.
        const Vector3 expected = rotation * Vector3::Scale(scale, p) + position;
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-4f));
    }
    // The rightmost factor acts on the point first, so scale stands last in the product.
    EXPECT_TRUE(NearMatrix(
        m, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale)));
    EXPECT_EQ(m(0, 3), 1.0f);  // translation in the last column, column-major storage
    // Row 0 of column 3 is element 3 * 4 + 0 = 12.
    EXPECT_EQ(m.m[12], 1.0f);
}

TEST(Matrix4x4, InverseUndoesAndSingularGivesZero) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -2, 9}, Quaternion::Euler(33, -12, 80), {0.5f, 2, 3});
    EXPECT_TRUE(NearMatrix(m * m.Inverse(), Matrix4x4::Identity()));
    EXPECT_TRUE(NearMatrix(m.Inverse() * m, Matrix4x4::Identity()));
    const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    EXPECT_TRUE(NearMatrix(p * p.Inverse(), Matrix4x4::Identity(), 1e-4f));
    // The determinant is the product of the scales, 0.5 * 2 * 3 = 3, since rotation and
    // translation do not change volume.
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f);
    // Scaling y by 0 flattens space and cannot be undone. The zero matrix marks that case.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
    EXPECT_EQ(m.Transpose().Transpose(), m);
    EXPECT_EQ(m.Transpose()(1, 3), m(3, 1));
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    // The view looks along negative z, so the near plane at z = -0.1 maps to -1 and the far plane
    // at z = -100 to 1.
    const Matrix4x4 o = Matrix4x4::Ortho(-8, 8, -4.5f, 4.5f, 0.1f, 100);
    EXPECT_TRUE(Near(o.MultiplyPoint({-8, -4.5f, -0.1f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({8, 4.5f, -100}), {1, 1, 1}));
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -10}), {0, 0, 1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}));  // 90 degrees high, twice as wide
    // w receives the distance in front of the viewer, which the perspective divide then uses.
    EXPECT_EQ((p * Vector4(0, 0, -5, 1)).w, 5.0f);
}

}  // namespace
}  // namespace ambient
