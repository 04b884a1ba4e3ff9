/*
 * Tests the shared random generator through its static interface, both with exact states and with
 * statistics. StateDrawing runs the output function backwards, so a test can force the lowest or
 * highest possible draw and compare range ends exactly. The other tests seed with InitState and
 * then check repeatability, bounds and the spread of many draws. Because the generator state is
 * global, the fixture saves it before a test and puts it back afterwards.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace ambient {
namespace {

// A state whose next draw is exactly `bits` (xoshiro128** output depends on s[1] only).
Random::State StateDrawing(std::uint32_t bits) {
    // Odd factors can be undone modulo 2^32: 9 * 0x38E38E39 = 2^33 + 1 and 5 * 0xCCCCCCCD = 2^34 +
    // 1, which both wrap to 1.
    const std::uint32_t inverse9 = 0x38E38E39u, inverse5 = 0xCCCCCCCDu;
    const std::uint32_t rotated = bits * inverse9;
    // Rotates right by 7, undoing the generator's rotate left by 7 between its two
    // multiplications.
    const std::uint32_t times5 = (rotated >> 7) | (rotated << 25);
    // The other words stay non-zero because a draw of 0 needs s[1] = 0, and xoshiro never leaves
    // the all-zero state.
    return {{1, times5 * inverse5, 2, 3}};
}

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Random::GetState(); }
    void TearDown() override { Random::SetState(_saved); }
    Random::State _saved;
};

TEST_F(RandomTest, SameSeedSameSequenceAndStateRestores) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Value());
    Random::InitState(42);
    for (float v : first) EXPECT_EQ(Random::Value(), v);
    Random::InitState(43);
    EXPECT_NE(Random::Value(), first[0]);

    // The mark is taken in mid-sequence, so restoring has to bring back the whole state and not
    // just a seed.
    const Random::State mark = Random::GetState();
    const int a = Random::Range(0, 1000);
    const Vector3 b = Random::InsideUnitSphere();
    Random::SetState(mark);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::InsideUnitSphere(), b);
}

TEST_F(RandomTest, FloatRangesIncludeBothEnds) {
    struct Case {
        float a, b;
    } cases[] = {{0, 1}, {0.1f, 0.7f}, {-3, 5}, {5, -3}, {2, 2}, {1e-3f, 1e6f}};
    // The lowest draw must give a and the highest b to the last bit, also for the reversed pair
    // {5, -3} and the empty one {2, 2}.
    for (const Case& c : cases) {
        Random::SetState(StateDrawing(0));
        EXPECT_EQ(Random::Range(c.a, c.b), c.a);
        Random::SetState(StateDrawing(0xFFFFFFFFu));
        EXPECT_EQ(Random::Range(c.a, c.b), c.b);
    }
    Random::SetState(StateDrawing(0));
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::SetState(StateDrawing(0xFFFFFFFFu));
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
    }
}

TEST_F(RandomTest, IntRangesExcludeTheUpperEnd) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-3, 3));
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
    // An empty or reversed range has no value below its upper end, so the first argument comes
    // back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // INT_MAX - INT_MIN is 2^32 - 1, which does not fit in an int, so this range breaks any signed
    // width calculation.
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        ASSERT_EQ(Random::Range(7, 8), 7);
    }
}

TEST_F(RandomTest, GeometricDrawsAreUniformInTheirShape) {
    Random::InitState(11);
    // With 40000 draws the quarter share has a standard deviation of about 0.002, so the 0.01
    // tolerance leaves wide room.
    const int n = 40000;
    int innerCircle = 0, innerBall = 0;
    Vector3 meanDirection, meanForward;
    for (int i = 0; i < n; ++i) {
        const Vector2 c = Random::InsideUnitCircle();
        ASSERT_LE(c.SqrMagnitude(), 1.0f + 1e-6f);
        innerCircle += c.SqrMagnitude() < 0.25f;
        const Vector3 s = Random::InsideUnitSphere();
        ASSERT_LE(s.SqrMagnitude(), 1.0f + 1e-6f);
        innerBall += s.SqrMagnitude() < 0.25f;
        const Vector3 d = Random::OnUnitSphere();
        ASSERT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
        // Uniform directions cancel out: the mean of n unit vectors has a length near 1 / sqrt(n),
        // here 0.005, well below the 0.02 limit.
        meanDirection += d / float(n);
        const Quaternion q = Random::Rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        meanForward += (q * Vector3::Forward()) / float(n);
    }
    // Radius 1/2 holds a quarter of the disc's area and an eighth of the ball's volume.
    EXPECT_NEAR(innerCircle / double(n), 0.25, 0.01);
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.01);
    EXPECT_LT(meanDirection.Magnitude(), 0.02f);
    EXPECT_LT(meanForward.Magnitude(), 0.02f);
}

}  // namespace
}  // namespace ambient
