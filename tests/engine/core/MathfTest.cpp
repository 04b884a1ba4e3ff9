/*
 * Checks scalar helpers with tables of inputs and results, chosen mostly at the edges: half turns,
 * ties, equal values, zero steps and values that are not finite. Smoothing is run as a simulation,
 * where the velocity is carried from one call to the next. Noise has no table of values, so it is
 * tested by its properties over a grid of samples.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace ambient {
namespace {

// The range leaves out -180 and includes 180, so a half turn either way gives 180. From 350 to 10
// the answer is 20, across the wrap.
TEST(Mathf, DeltaAngleWrapsIntoHalfOpenRange) {
    struct Case {
        float current, target, expected;
    } cases[] = {
        {0, 180, 180}, {0, -180, 180}, {0, 540, 180},  {0, 181, -179}, {0, -181, 179}, {10, 0, -10},
        {0, 360, 0},   {350, 10, 20},  {10, 350, -20}, {0, -190, 170}, {-720, 90, 90}, {45, 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.expected)
            << c.current << " -> " << c.target;
}

// The target is returned when the distance is at most maxDelta. Otherwise the value moves by
// maxDelta in the direction of the sign, so a negative step leads away: 0 towards 10 by -2 gives
// -2.
TEST(Mathf, MoveTowardsStepsBySignWithZeroPositive) {
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3},
        {10, 0, 3, 7},
        {0, 1, 5, 1},
        {0, 3, 3, 3},
        // Equal values with a negative step: |0| <= -1 fails and sign(0) = +1 moves up.
        {5, 5, -1, 4},
        {0, 10, -2, -2},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

// From 0 to 350 the short way is -10. A step of 5 gives -5, which is not wrapped to 355, while a
// step of 20 reaches the target and returns 350 as it was given.
TEST(Mathf, MoveTowardsAngleTakesTheShortWay) {
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 350, 5, -5},       {0, 350, 20, 350}, {170, -170, 5, 175},
        {170, -170, 30, -170}, {0, 180, 10, 10},  {0, 90, 90, 90},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values too large for an int stop
// at its limits, and NaN gives 0.
TEST(Mathf, RoundingHalvesToEvenAndSaturates) {
    struct Case {
        float value;
        int expected;
    } cases[] = {
        {0.5f, 0},  {1.5f, 2},  {2.5f, 2},    {3.5f, 4},        {-0.5f, 0},        {-2.5f, -2}, {-3.5f, -4},
        {1.49f, 1}, {1.51f, 2}, {-1.51f, -2}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}, {NAN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::RoundHalfEven(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
}

TEST(Mathf, InterpolationClampsUnlessUnclamped) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);  // no division by zero
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    // The short way from 350 to 10 is 20, and half of it leads to 360. The result is not wrapped
    // to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    } cases[] = {{0, 10, 0.3f, INFINITY}, {10, -5, 1.0f, INFINITY}, {0, 100, 0.5f, 20}};
    for (const Case& c : cases) {
        // SmoothDamp updates the velocity by reference, so the same variable has to be passed on
        // every frame.
        float x = c.from, velocity = 0;
        float previous = x;
        // About 33 seconds, ample even for the last case, which needs at least 5 seconds for 100
        // units at a speed of 20.
        for (int i = 0; i < 2000; ++i) {
            x = Mathf::SmoothDamp(x, c.to, velocity, c.smoothTime, c.maxSpeed, 1.0f / 60);
            // Monotone towards the target, never past it, at most maxSpeed per second.
            EXPECT_LE(std::fabs(c.to - x), std::fabs(c.to - previous) + 1e-4f);
            EXPECT_LE(std::fabs(x - previous), c.maxSpeed / 60 + 1e-3f);
            previous = x;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
}

TEST(Mathf, SmoothDampAtTargetWithZeroStepKeepsAFiniteVelocity) {
    float velocity = 0;
    // A velocity taken as distance over time would be 0 / 0 here, and the NaN would spread into
    // every later call.
    EXPECT_EQ(Mathf::SmoothDamp(4, 4, velocity, 0.2f, INFINITY, 0.0f), 4);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 3;
    EXPECT_TRUE(std::isfinite(Mathf::SmoothDamp(4, 4, velocity, 0.2f, INFINITY, 0.0f)));
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(Mathf, PerlinNoiseIsBoundedContinuousAndVaried) {
    // Start at the opposite ends of the range, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = -200; i < 200; ++i)
        for (int j = -20; j < 20; ++j) {
            // x runs through negative values and y lies beyond one period of 256, so both cases of
            // wrapping are sampled.
            const float x = i * 0.137f, y = j * 0.291f + 500.0f;
            const float n = Mathf::PerlinNoise(x, y);
            // Asserts end the test at the first bad sample instead of reporting up to 16,000 of
            // them.
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // Gradients are bounded, so a tiny step moves the value only a little.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 1e-2f);
            ASSERT_NEAR(Mathf::PerlinNoise(x, y + 1e-3f), n, 1e-2f);
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
        }
    // Noise that stayed close to the middle would pass the bounds above but fail here.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);  // zero on the lattice
    EXPECT_EQ(Mathf::PerlinNoise(12.3f, 45.6f), Mathf::PerlinNoise(12.3f, 45.6f));
    // These coordinates are exact in float even after adding 256, so the results can be compared
    // for equality.
    EXPECT_EQ(Mathf::PerlinNoise(1.25f, 2.5f), Mathf::PerlinNoise(1.25f + 256, 2.5f));  // period 256
    EXPECT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}

}  // namespace
}  // namespace ambient
