/*
 * Evaluates curves built from keyframes and compares them with hand-computed points. Between two
 * keys the value follows a cubic shaped by the outgoing tangent of the left key and the incoming
 * tangent of the right one. Outside the keys it holds the nearest end value.
 */
#include "engine/core/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ambient {
namespace {

TEST(Curve, EvaluatesHermiteSegmentsClampedOutsideTheKeys) {
    const Curve linear = Curve::Linear(0, 0, 2, 10);
    const Curve ease = Curve::EaseInOut(0, 0, 1, 10);
    // Tangents are slopes per unit of time, so they scale with the key interval (here 2).
    const Curve bump{Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)};
    // Keys are sorted by time on construction. Without given tangents they are flat, so the value
    // halfway between 0 and 10 is 5.
    const Curve unsorted{Keyframe(1, 10), Keyframe(0, 0), Keyframe(2, 10)};
    struct Case {
        const Curve& curve;
        float t, expected;
    } cases[] = {
        {linear, 1, 5},  {linear, 0.5f, 2.5f},   {linear, -3, 0},        {linear, 7, 10},
        {ease, 0.5f, 5}, {ease, 0.25f, 1.5625f}, {ease, 0.75f, 8.4375f}, {bump, 1, 0.5f},
        {bump, 2, 0},    {unsorted, 0.5f, 5},    {unsorted, 1.5f, 10},   {unsorted, 1, 10},
    };
    // For the bump at time 1, each tangent adds 0.125 * 2 * 1 = 0.25, which makes 0.5. Without the
    // interval of 2 it would be 0.25.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.t;
    EXPECT_TRUE(std::isfinite(bump.Evaluate(NAN)));
}

TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
    const Curve outStep{Keyframe(0, 1, 0, INFINITY), Keyframe(1, 5, 0, 0), Keyframe(2, 3, 0, 0)};
    // An infinite tangent on either side of the segment, of either sign, makes it a step.
    const Curve inStep{Keyframe(0, 1, 0, 0), Keyframe(1, 5, -INFINITY, 0)};
    EXPECT_EQ(outStep.Evaluate(0.5f), 1);
    EXPECT_EQ(outStep.Evaluate(0.999f), 1);
    EXPECT_EQ(outStep.Evaluate(1), 5);
    EXPECT_NEAR(outStep.Evaluate(1.5f), 4, 1e-5f);  // the next segment is unaffected
    EXPECT_EQ(inStep.Evaluate(0.5f), 1);
    EXPECT_EQ(inStep.Evaluate(2), 5);
}

TEST(Curve, DegenerateCurves) {
    EXPECT_EQ(Curve().Evaluate(0.3f), 0);
    EXPECT_EQ(Curve{Keyframe(4, 7, 3, 3)}.Evaluate(-100), 7);
    EXPECT_EQ(Curve{Keyframe(4, 7, 3, 3)}.Evaluate(100), 7);
    EXPECT_EQ(Curve::Constant(0, 1, 2.5f).Evaluate(0.4f), 2.5f);
    // Equal start and end times leave no interval to take a slope over, so a single key with the
    // start value remains.
    EXPECT_EQ(Curve::Linear(1, 3, 1, 8).Length(), 1);
    EXPECT_EQ(Curve::Linear(1, 3, 1, 8).Evaluate(1), 3);
    Curve c;
    EXPECT_EQ(c.AddKey(1, 1), 0);
    // AddKey returns the key's place in time order. This one goes in front and moves the key at
    // time 1 to index 1, so indices returned earlier can become outdated.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 0), 2);
    EXPECT_EQ(c.Keys()[1].time, 1);
}

}  // namespace
}  // namespace ambient
