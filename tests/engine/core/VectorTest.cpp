/*
 * Pins down the numeric edge behaviour of the float and integer vector types: thresholds for tiny
 * lengths, sign conventions, clamping and rounding. Most tests run small tables or single calls
 * with hand-computed results. Exact comparison is used where the result must be exact, and a
 * tolerance where rounding is expected. The damping test instead feeds position and velocity back
 * through many steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

#include "TestUtil.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace ambient {
namespace {

// The threshold itself counts as too short: a length of 1e-5 gives zero, while 2e-5 gives a full
// unit vector.
TEST(Vector, NormalizeBelowThresholdGivesZero) {
    struct Case {
        Vector3 v, expected;
    } cases[] = {
        {{1e-5f, 0, 0}, {0, 0, 0}},  // not above the threshold
        {{0, 0, 0}, {0, 0, 0}},       {{2e-5f, 0, 0}, {1, 0, 0}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, -7, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.v.Normalized(), c.expected, 1e-6f));
    EXPECT_EQ(Vector2(0, 1e-5f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2(0, 2e-5f).Normalized(), Vector2(0, 1));
    EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).Normalized(), Vector4::Zero());
}

// The cut-off applies to the product of the lengths: for 1e-7 each it is 1e-14, above 1e-15, so
// the right angle is still measured.
TEST(Vector, AngleIsZeroForTinyLengthsAndClampedOtherwise) {
    struct Case {
        Vector3 a, b;
        float expected;
    } cases[] = {
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},  // sqrt(|a|^2 |b|^2) = 1e-16 < 1e-15
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90}, {{0, 0, 0}, {1, 0, 0}, 0},  {{1, 0, 0}, {-3, 0, 0}, 180},
        {{2, 2, 0}, {2, 2, 0}, 0},          {{1, 0, 0}, {1, 1, 0}, 45},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.expected, 1e-3f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90, 1e-4f);
}

TEST(Vector, SignedAngleSignFollowsAxisAndZeroCrossIsPositive) {
    // Left-handed: turning right (+x) towards forward (+z) is a negative turn about up.
    EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
    // Opposite vectors have a zero cross product and so no side to turn to; the result must be
    // +180, never 0 or -180.
    EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {-1, 0, 0}, {0, 1, 0}), 180, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {-1, 0}), 180, 1e-4f);
}

// The guard is on the squared length of the normal, so it depends on float underflow: (1e-23)^2 =
// 1e-46 rounds to 0, while (1e-22)^2 = 1e-44 survives as a denormal.
TEST(Vector, ProjectOntoPracticallyZeroNormalGivesZero) {
    EXPECT_TRUE(Near(Vector3::Project({1, 3, 5}, {0, 2, 0}), {0, 3, 0}));
    EXPECT_EQ(Vector3::Project({1, 3, 5}, {0, 0, 0}), Vector3::Zero());
    EXPECT_EQ(Vector3::Project({1, 3, 5}, {1e-23f, 0, 0}), Vector3::Zero());  // |n|^2 underflows
    // The exact answer is 1, but a denormal this small holds only about seven of the smallest
    // float steps, hence the loose bound.
    EXPECT_GT(Vector3::Project({1, 3, 5}, {1e-22f, 0, 0}).x, 0.5f);           // a denormal |n|^2 still counts
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 3, 5}, {0, 1, 0}), {1, 0, 5}));
}

TEST(Vector, LerpClampsAndMoveTowardsStopsAtTarget) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, -1), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 2), Vector3(20, 40, 60));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
    // The distance is 5, so a step of 10 must land exactly on the target and not pass it; the step
    // of 2.5 below goes half way.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), Vector3(3, 4, 0));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    // A negative step normally has no direction to move in when the points coincide, so the point
    // must stay put rather than become NaN.
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, -1), Vector2(1, 1));
}

// Direction and length are interpolated separately: halfway between length 2 along x and length 4
// along z is length 3 at 45 degrees, so both components are 3 * sqrt(0.5). A zero vector has no
// direction, and that case gives the straight-line midpoint.
TEST(Vector, SlerpInterpolatesDirectionAndLength) {
    const float h = std::sqrt(0.5f);
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    } cases[] = {
        {{2, 0, 0}, {0, 0, 4}, 0.5f, {3 * h, 0, 3 * h}},
        {{1, 0, 0}, {0, 1, 0}, 0, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, 1, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, 3, {0, 1, 0}},  // clamped
        {{0, 0, 0}, {0, 2, 0}, 0.5f, {0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected));
    // Opposite directions still turn through a right angle at the middle.
    const Vector3 mid = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    // Many planes contain two opposite vectors, so only the length and the right angle are
    // checked, not which way the turn goes.
    EXPECT_NEAR(mid.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(mid.x, 0, 1e-5f);
}

TEST(Vector, RotateTowardsLimitsTurnAndLengthChange) {
    // The full turn is 90 degrees and the length grows from 1 to 3. The two limits work
    // independently: 30 degrees of turn and 0.5 of length, giving 1.5.
    const Vector3 r = Vector3::RotateTowards({1, 0, 0}, {0, 0, 3}, 30 * Mathf::Deg2Rad, 0.5f);
    EXPECT_NEAR(Vector3::Angle(r, {1, 0, 0}), 30, 1e-3f);
    EXPECT_NEAR(r.Magnitude(), 1.5f, 1e-5f);
    // Limits larger than the remaining turn and length must stop at the target.
    EXPECT_TRUE(Near(Vector3::RotateTowards({1, 0, 0}, {0, 0, 3}, 10, 10), {0, 0, 3}));
}

TEST(Vector, SmoothDampReachesTargetAlongTheWay) {
    Vector3 position(0, 0, 0), velocity;
    const Vector3 target(3, -4, 12);
    // Velocity is carried from call to call, so the same variable must be passed each time. The
    // start is sqrt(9 + 16 + 144) = 13 from the target, and no step may go farther away than that.
    // 600 steps make 10 seconds.
    for (int i = 0; i < 600; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.5f, 10.0f, 1.0f / 60);
        EXPECT_LE(Vector3::Distance(position, target), 13.0f + 1e-4f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    Vector2 p2(5, 5), v2;
    for (int i = 0; i < 600; ++i) p2 = Vector2::SmoothDamp(p2, {-1, 2}, v2, 0.3f, INFINITY, 1.0f / 60);
    EXPECT_NEAR(Vector2::Distance(p2, {-1, 2}), 0, 1e-3f);
}

TEST(Vector, IntegerVectorsRoundHalfToEvenAndHash) {
    EXPECT_EQ(Vector2Int::RoundToInt({2.5f, -3.5f}), Vector2Int(2, -4));
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::CeilToInt({-0.5f, 1.5f}), Vector2Int(0, 2));
    EXPECT_EQ(Vector2Int(3, 4).SqrMagnitude(), 25);
    // Swapped or negated components must stay different cells; the set decides by equality, so
    // colliding hashes would not change the count.
    std::unordered_set<Vector2Int> cells{{1, 2}, {2, 1}, {-1, 2}, {1, -2}};
    EXPECT_EQ(cells.size(), 4u);
}

}  // namespace
}  // namespace ambient
