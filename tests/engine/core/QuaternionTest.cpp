/*
 * Checks rotations mostly by what they do to vectors, or by comparing them as rotations, because a
 * quaternion and its negative turn everything alike. Euler angles are built, read back and tested
 * where they stop being unique. The rest covers looking along a direction, axis and angle, and
 * moving between two rotations, including zero-length and opposite inputs.
 */
#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestUtil.h"
#include "engine/core/Mathf.h"

namespace ambient {
namespace {

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    struct Case {
        // The single-axis rows fix the sign of each angle, and the two-axis rows fix the order,
        // since swapping the turns would give another vector.
        Vector3 euler, v, expected;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // positive roll lifts the right side
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // roll before yaw (yaw first would give (0, 0, -1))
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // roll before pitch (pitch first would give (0, 1, 0))
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // pitch before yaw (yaw first would give (0, 0, 1))
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.v, c.expected))
            << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    // Arbitrary angles confirm the same order as a product. The rightmost factor, roll, is applied
    // first.
    const Vector3 e(12, -34, 56);
    EXPECT_TRUE(SameRotation(
        Quaternion::Euler(e),
        Quaternion::Euler(0, e.y, 0) * Quaternion::Euler(e.x, 0, 0) * Quaternion::Euler(0, 0, e.z), 1e-3f));
}

// Angles come back in 0 up to but not including 360, so -10 reads as 350 and 400 as 40. They need
// not be the angles put in, only describe the same rotation.
TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 0, 0}, {0, 0, 0}},
        {{45, 180, 270}, {45, 180, 270}},
        {{89, 10, 10}, {89, 10, 10}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{-60, 400, 0}, {300, 40, 0}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
        // Pitch beyond 90 is read back as the equivalent rotation with pitch in [-90, 90].
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Compared as an angle difference, so that values just below 360 and just above 0
            // count as close.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0, 2e-3f)
                << c.in.x << ", " << c.in.y << ", " << c.in.z;
        }
    }
}

// With pitch at 90 or -90, yaw and roll turn about the same line and only their combination is
// determined. The test therefore compares pitch and the whole rotation, not yaw and roll one by
// one.
TEST(Quaternion, EulerAnglesSurviveGimbalLock) {
    for (float pitch : {90.0f, -90.0f})
        for (float yaw : {0.0f, 30.0f, 200.0f}) {
            const Quaternion q = Quaternion::Euler(pitch, yaw, 25);
            const Vector3 e = q.EulerAngles();
            EXPECT_NEAR(Mathf::DeltaAngle(e.x, pitch), 0, 0.1f);
            EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f));
        }
}

TEST(Quaternion, LookRotationPointsForwardKeepingUp) {
    struct Case {
        Vector3 forward, up;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 2, 3}, {0, 1, 0}},
        {{-4, 0, 1}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 0}},  // up parallel to forward
        {{0, -5, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized()));
        const Vector3 side = Vector3::Cross(c.up, c.forward);
        // If up is parallel to forward the cross product is zero and up gives no direction to
        // keep. Those cases check only length and forward.
        if (side.SqrMagnitude() > 1e-6f) {
            EXPECT_GT(Vector3::Dot(q * Vector3::Up(), c.up), 0);
            // The right axis stays perpendicular to the given up, so looking up or down adds no
            // roll.
            EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), c.up), 0, 1e-5f);
        }
    }
    // A zero vector has no direction to look in, so the result is the identity.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, AngleAxisAndInverse) {
    // The axis has length 2 and must be normalised, or the result would not be a pure rotation of
    // 90 degrees.
    const Quaternion q = Quaternion::AngleAxis(90, {0, 2, 0});
    EXPECT_TRUE(Near(q * Vector3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
    EXPECT_EQ(Quaternion::AngleAxis(45, {0, 0, 0}), Quaternion::Identity());
    float angle;
    Vector3 axis;
    // A negative angle reads back as the positive angle about the opposite axis.
    Quaternion::AngleAxis(-70, {1, 0, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    EXPECT_TRUE(Near(axis, {-1, 0, 0}));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 70, 0)), 60, 1e-3f);
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 0, 0}, {0, 3, 0}) * Vector3(1, 0, 0), {0, 1, 0}));
    // Opposite vectors have a zero cross product and so offer no axis. Some perpendicular one has
    // to be chosen for the half turn.
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3(1, 0, 0), {-1, 0, 0}));
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion flipped(-b.x, -b.y, -b.z, -b.w);  // the same rotation, other hemisphere
    // For the flipped target the dot product is negative. Unless one side is negated first, the
    // interpolation would go the long way round.
    for (Quaternion target : {b, flipped}) {
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, 0.5f), Quaternion::Euler(0, 45, 0)));
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, target, 0.5f), Quaternion::Euler(0, 45, 0)));
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, 2.0f), b));  // clamped
        // Unclamped, 1.5 times the 90 degrees continues past the target to 135.
        EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, target, 1.5f), Quaternion::Euler(0, 135, 0)));
    }
    const Quaternion l = Quaternion::Lerp(a, Quaternion::Euler(0, 120, 0), 0.3f);
    // Blending the components of two unit quaternions gives a shorter one, so the result has to be
    // normalised.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1, 1e-5f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    // The angle left is zero, so a fraction of step over angle would divide by zero. The target
    // has to come back exactly.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

}  // namespace
}  // namespace ambient
