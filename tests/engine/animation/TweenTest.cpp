/*
 * Plays tweens as routines of a component inside a real Runtime and compares the values they
 * report, frame by frame, with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Tween.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

struct Fader : Component {};

TEST(TweenTest, RunsFromStartToEndOverTheDurationAlongTheEasing) {
    struct Case {
        Curve easing;
        std::vector<float> expected;  // one value per frame of 0.25 s
    };
    // Halfway through, the second curve has reached 0.25, so the tween from 0 to 10 reports 2.5.
    // At the end the curve gives 0.5, yet 10 is expected rather than 5.
    const Case cases[] = {
        {Curve(), {0, 2.5f, 5, 7.5f, 10}},
        {Curve::Linear(0, 0, 1, 0.5f), {0, 1.25f, 2.5f, 3.75f, 10}},  // the end is exact whatever the curve
    };
    for (const Case& c : cases) {
        Runtime rt;
        auto* f = rt.CreateObject("F")->AddComponent<Fader>();
        std::vector<float> seen;
        rt.Frame(0.25);
        f->StartRoutine(Tween(0, 10, 1, c.easing, [&](float v) { seen.push_back(v); }));
        for (int i = 0; i < 6; ++i) rt.Frame(0.25);
        EXPECT_EQ(seen, c.expected);
    }
    Runtime rt;
    auto* f = rt.CreateObject("F")->AddComponent<Fader>();
    std::vector<float> seen;
    // With no duration the start value 3 is not reported, and the first frame gives 4 alone.
    f->StartRoutine(Tween(3, 4, 0, Curve(), [&](float v) { seen.push_back(v); }));
    rt.Frame(0.1);
    EXPECT_EQ(seen, std::vector<float>{4});
}

}  // namespace
