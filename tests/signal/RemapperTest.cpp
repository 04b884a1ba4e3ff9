/*
 * Checks how Remapper carries an input range through a curve to an output range, and that Remap
 * holds the result within the output limits where RemapUnclamped does not.
 */
#include "signal/Remapper.h"

#include <gtest/gtest.h>

namespace ambient {
namespace {

TEST(Remapper, DefaultCurveIsTheClampedDiagonal) {
    Remapper r;
    r.InputMax = 10;
    r.OutputMax = 1;
    struct Case {
        float in, remap, unclamped;
    } cases[] = {{5, 0.5f, 0.5f}, {20, 1, 1}, {-4, 0, 0}, {0, 0, 0}, {10, 1, 1}, {2.5f, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(r.Remap(c.in), c.remap, 1e-6f) << c.in;
        EXPECT_NEAR(r.RemapUnclamped(c.in), c.unclamped, 1e-6f) << c.in;
    }
}

TEST(Remapper, RemapLimitsWhatTheCurveOvershoots) {
    Remapper r;
    r.InputMax = 1;
    r.OutputMin = 2;
    r.OutputMax = 4;
    r.Curve = Curve({Keyframe{0, -1, 0, 0}, Keyframe{1, 2, 0, 0}});
    EXPECT_FLOAT_EQ(r.RemapUnclamped(0), 0);  // 2 + (-1) × 2
    EXPECT_FLOAT_EQ(r.Remap(0), 2);
    // 2 + 2 × 2 = 6, which Remap then cuts to 4.
    EXPECT_FLOAT_EQ(r.RemapUnclamped(1), 6);
    EXPECT_FLOAT_EQ(r.Remap(1), 4);
    // Reversed output limits give one of the two.
    r.OutputMin = 4;
    r.OutputMax = 2;
    r.Curve = Remapper::DefaultCurve();
    const float y = r.Remap(0.5f);
    // The plain result would be 4 + 0.5 × (2 - 4) = 3, so a 3 here would mean the limits were not
    // applied.
    EXPECT_TRUE(y == 2 || y == 4) << y;
}

}  // namespace
}  // namespace ambient
