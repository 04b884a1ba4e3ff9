/*
 * Checks the presence aggregator, the scene director and the flower components through small
 * scenes built in code, with no package loaded. A test that needs a scene makes a GardenRig, adds
 * components with JSON settings, moves time on and reads back their values or counts lines in the
 * rig's log. The aggregator gets its time straight through Advance, while the director and flowers
 * live on frames of the runtime. Tests of the static helpers SmoothSample and RandomGaussian need
 * no rig. Random and Input are static and outlive a rig, so one test seeds the generator and
 * another releases its key before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ButterflyFixtures.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#include "scenes/butterflies/ColumnPresenceAggregator.h"
#include "scenes/butterflies/FlowerAnimator.h"
#include "scenes/butterflies/FlowerDisturbable.h"
#include "scenes/butterflies/LandingSpot.h"

using namespace ambient;

namespace {
// The checks below that count frames rely on this length: 30 frames make one second.
constexpr float DT = 1.0f / 30.0f;
}

// ---- column presence aggregator ------------------------------------------------------------------

TEST(ColumnPresenceAggregatorTest, StepsAttackAfterDecayAndCarryTimeOver) {
    // One step is 0.1 s, so an attack of 0.5 s adds 0.1 / 0.5 = 0.2 a step and a decay of 2 s
    // takes off 0.1 / 2 = 0.05. The curve is 1 at both ends, which leaves the two times alone to
    // set the levels.
    butterflytest::GardenRig r;
    auto* a = r.Add<ColumnPresenceAggregator>(r.Make("A"), R"({"_valueTimeStep": 0.1, "_attackTime": 0.5,
        "_decayTime": 2, "_minValue": 0, "_maxValue": 1,
        "_valueReponseCurve": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]})");
    const std::vector<float> full(4, 1.0f);  // 2 columns × 2 rows
    a->Advance(2, 2, 0.1f, &full);
    EXPECT_FLOAT_EQ(a->Values()[0], 0.2f) << "the first step from 0 adds the whole attack";
    // From 0.2, each of the three steps loses 0.05 and gains 0.2, so the level climbs by 0.15 a
    // step to 0.65. At 0 the decay had nothing to take, which is why the first step alone gained
    // the full 0.2.
    a->Advance(2, 2, 0.3f, &full);  // three steps
    EXPECT_NEAR(a->Values()[0], 0.2f + 3 * (0.2f - 0.05f), 1e-5f);
    a->Advance(2, 2, 0.05f, &full);  // none yet
    EXPECT_NEAR(a->Values()[0], 0.65f, 1e-5f);
    a->Advance(2, 2, 0.05f, &full);  // the carried time makes one
    EXPECT_NEAR(a->Values()[0], 0.8f, 1e-5f);
    // Zero time takes no step, so the fresh zeros can be seen before an attack raises them.
    a->Advance(3, 2, 0.0f, &full);
    EXPECT_EQ(a->Values().size(), 3u);
    EXPECT_EQ(a->Values()[0], 0.0f) << "a new column count starts from zeros";
}

// Each case puts a zero, negative or tiny time where the step or rate calculation would divide by
// it or loop on it. The level must stay finite and the call must return.
TEST(ColumnPresenceAggregatorTest, TuningWithoutTimeIsHandled) {
    struct Case {
        const char* json;
        float after;  // the first column after one frame of 0.1 s with full presence
    } cases[] = {
        {R"({"_valueTimeStep": 0, "_attackTime": 1, "_decayTime": 1})", 0.0f},  // rejected, levels stay
        {R"({"_valueTimeStep": -1, "_attackTime": 1, "_decayTime": 1})", 0.0f},
        {R"({"_valueTimeStep": 0.1, "_attackTime": 0, "_decayTime": 1})", 1.0f},  // a full step at once
        {R"({"_valueTimeStep": 0.1, "_attackTime": 1, "_decayTime": 0})",
         0.1f},  // decays fully, then attacks
        // A step far below the frame (from a package) takes a bounded number of steps, not forever.
        {R"({"_valueTimeStep": 1e-30, "_attackTime": 1, "_decayTime": 1})", 0.0f},
    };
    for (const Case& c : cases) {
        butterflytest::GardenRig r;
        auto* a = r.Add<ColumnPresenceAggregator>(r.Make("A"), c.json);
        // These settings are common to the cases: a range of 0 to 1 and a straight curve, so that
        // full presence asks for the full attack.
        r.Edit(
            *a,
            R"({"_minValue": 0, "_maxValue": 1, "_valueReponseCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]})");
        const std::vector<float> full(4, 1.0f);
        a->Advance(2, 2, 0.1f, &full);
        // The second call tells a full decay from none: with _decayTime 0 the level drops to 0 and
        // attacks to 0.1 again, where a level that was kept would reach 0.2. It also gives a
        // rejected step the chance to be logged twice, which the count below forbids.
        a->Advance(2, 2, 0.1f, &full);
        EXPECT_NEAR(a->Values()[0], c.after, 1e-5f) << c.json;
        EXPECT_LE(r.log.Count("_valueTimeStep"), 1u) << c.json;
    }
}

// Column i of n has its centre at (i + 0.5) / n, so the four here sit at 0.125, 0.375, 0.625 and
// 0.875. At t = 0.5 the sample is half-way between the second and third: (1 + 3) / 2 = 2. Beyond
// the outer centres the end values hold, and NaN reads as 0.
TEST(ColumnPresenceAggregatorTest, SmoothSampleBetweenColumnCentres) {
    const std::vector<float> v{0.0f, 1.0f, 3.0f, 4.0f};
    struct Case {
        float t, value;
    } cases[] = {{-1, 0},     {0.125f, 0}, {0.25f, 0.5f}, {0.5f, 2},
                 {0.875f, 4}, {1, 4},      {2, 4},        {std::nanf(""), 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ColumnPresenceAggregator::SmoothSample(v, c.t), c.value) << c.t;
    EXPECT_EQ(ColumnPresenceAggregator::SmoothSample({}, 0.5f), 0.0f);
}

// ---- director ------------------------------------------------------------------------------------

TEST(ButterflySceneDirectorTest, ArcPointsKeepOutOfTheDeadZoneAndFollowTheBias) {
    butterflytest::GardenRig r;
    r.Make("Arc");
    auto* d = r.Add<ButterflySceneDirector>(r.Make("Director"),
                                            R"({"_spawnArcCenter": "Arc", "_despawnArcCenter": "Arc"})");
    r.rt.Frame(DT);
    int left = 0, right = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = d->GetSpawnPosition(0);
        // With x as the first argument the angle is measured from +z and grows toward +x, so its
        // sign gives the side and its size the distance from straight ahead.
        const float angle = std::atan2(p.x, p.z) * 180.0f / 3.14159265f;
        EXPECT_GE(std::fabs(angle), 45.0f - 1e-3f);
        EXPECT_LE(std::fabs(angle), 90.0f + 1e-3f);
        EXPECT_NEAR(std::hypot(p.x, p.z), 12.0f, 1e-3f);
        EXPECT_LE(std::fabs(p.y), 2.5f);
        (p.x > 0 ? right : left)++;
        EXPECT_GT(d->GetDespawnPosition(-1).x, 0.0f) << "a negative bias: the +x side";
        // The sign of the bias alone picks the side: 0.3 must give -x in all 400 draws, just as -1
        // gives +x.
        EXPECT_LT(d->GetDespawnPosition(0.3f).x, 0.0f);
    }
    // An even split puts about 200 on each side with a standard deviation of 10, so 100 fails only
    // when the choice is clearly lopsided.
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
}

TEST(ButterflySceneDirectorTest, WithoutTemplatesItSaysSoOnceAndNeverSpawns) {
    butterflytest::GardenRig r;
    auto* d = r.Add<ButterflySceneDirector>(r.Make("Director"), R"({"_settings": {"AnimationWarmup": 0}})");
    // The run lasts over three seconds, so a message repeated per frame or per spawn attempt would
    // push the count past 1.
    r.Frames(100, DT);
    EXPECT_EQ(r.log.Count("ButterflyPrefabOptions is empty"), 1u);
    EXPECT_EQ(d->ButterflyCount(), 0u);
    EXPECT_FALSE(d->TryToSpawnOnce(10));
}

// A count of a billion would spawn a butterfly a frame without end: it is named once and capped.
TEST(ButterflySceneDirectorTest, ABillionButterfliesAreCutWithAWarning) {
    butterflytest::GardenRig r;
    r.Add<ButterflySceneDirector>(r.Make("Director"),
                                  R"({"_settings": {"AnimationWarmup": 0, "ButterflyCount": 1000000000}})");
    r.Frames(100, DT);
    EXPECT_EQ(r.log.Count("ButterflySceneSettings: ButterflyCount 1000000000 is more than 256; keeping 256"),
              1u);
}

TEST(ButterflySceneDirectorTest, ActivityRisesAndFallsByItsTimesAndJumpsWithoutThem) {
    struct Case {
        float attack, decay, debugActivity;
        int frames;
        float low, high;
    } cases[] = {
        {0.1f, 5, 1, 1, 0.33f, 0.34f},     // rising: 1/30 s of a 0.1 s rise
        {0, 5, 1, 1, 1, 1},                // no rise time: at once
        {0.1f, 5, 0.5f, 60, 0.49f, 0.5f},  // hovers at the target
    };
    for (const Case& c : cases) {
        butterflytest::GardenRig r;
        // Doubled braces come out of fmt as single JSON braces. The three placeholders take the
        // target activity first, then the attack and decay times, which is not the order of the
        // fields in Case.
        auto* d = r.Add<ButterflySceneDirector>(
            r.Make("Director"), fmt::format(R"({{"_useDebugRadar": true, "_debugOverallActivity": {},
                "_settings": {{"AnimationWarmup": 0, "OverallActivityAttackTime": {}, "OverallActivityDecayTime": {},
                "OverallActivityResponseCurve": [{{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}},
                                                 {{"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}}]}}}})",
                                            c.debugActivity, c.attack, c.decay));
        r.Frames(c.frames, DT);
        // In the hovering case the 60 frames last 2 s, far beyond the rise. One frame of the 5 s
        // decay takes off 1/150, about 0.007, so a level that has just dipped below 0.5 is still
        // above 0.49.
        EXPECT_GE(d->OverallActivity(), c.low) << c.attack << " " << c.frames;
        EXPECT_LE(d->OverallActivity(), c.high) << c.attack << " " << c.frames;
    }
    // Falling with no decay time: straight to 0.
    butterflytest::GardenRig r;
    auto* d = r.Add<ButterflySceneDirector>(r.Make("Director"),
                                            R"({"_useDebugRadar": true, "_debugOverallActivity": 0,
        "_overallActivity": 0.8, "_settings": {"AnimationWarmup": 0, "OverallActivityDecayTime": 0}})");
    r.rt.Frame(DT);
    EXPECT_EQ(d->OverallActivity(), 0.0f);
}

// ---- flowers -------------------------------------------------------------------------------------

TEST(FlowerTest, RandomGaussianStaysInRangeAroundItsMiddle) {
    Random::InitState(5);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = FlowerAnimator::RandomGaussian(0.1f, 1.0f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The middle is (0.1 + 1) / 2 = 0.55. Values confined to this range have a standard deviation
    // of at most 0.45, so the mean of 20000 strays by about 0.003 at worst, well inside the 0.01
    // allowed.
    EXPECT_NEAR(sum / 20000, 0.55, 0.01);
}

TEST(FlowerTest, SwaySpansItsAmplitudeAndNeverStallsOrTurnsNaN) {
    struct Case {
        const char* json;
        float lo, hi;
    } cases[] = {
        {R"({"_minWindSwayAmplitude": 1, "_maxWindSwayAmplitude": 1, "_amplitudeChangeRate": 100, "_frequencyChangeRate": 100,
             "_minWindSwayFrequency": 0.5, "_maxWindSwayFrequency": 0.5})",
         0.0f, 1.0f},
        {R"({"_minWindSwayAmplitude": 0, "_maxWindSwayAmplitude": 0, "_frequencyChangeRate": 100})", 0.5f,
         0.5f},
        // Negative rates (from a package) hold the sway where it starts instead of pushing it to NaN.
        {R"({"_frequencyChangeRate": -3e38, "_amplitudeChangeRate": -3e38})", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        butterflytest::GardenRig r;
        auto* f = r.Add<FlowerAnimator>(r.Make("F"), c.json);
        // Both start at the opposite end of the range, so the first sample replaces them.
        float lo = 1, hi = 0;
        for (int i = 0; i < 200; ++i) {
            r.rt.Frame(DT);
            lo = std::min(lo, f->Sway());
            hi = std::max(hi, f->Sway());
        }
        // Samples come 30 times a second and can fall just beside a peak, hence the tolerance of
        // 0.02.
        EXPECT_NEAR(lo, c.lo, 0.02f) << c.json;
        EXPECT_NEAR(hi, c.hi, 0.02f) << c.json;
    }
    // The default envelope and change times are 0: the impulse frame and the wind changes stay finite.
    butterflytest::GardenRig r;
    // Starting _t at 1e7 stands for a long run. Neighbouring floats are 1 apart there, so a frame
    // of 1/30 s added to such a float is lost; the sway must move all the same.
    auto* f = r.Add<FlowerAnimator>(r.Make("F"),
                                    R"({"_frequencyChangeRate": 1, "_amplitudeChangeRate": 1, "_t": 1e7})");
    r.rt.Frame(DT);
    f->Impulse();
    float previous = f->Sway();
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        r.rt.Frame(DT);
        ASSERT_TRUE(std::isfinite(f->Sway()) && std::isfinite(f->WindSwayFrequency()));
        ASSERT_GE(f->Phase(), 0.0f);
        // The limit is 2π rounded up, which leaves room for float rounding just under a full turn.
        ASSERT_LT(f->Phase(), 6.2832f) << "the phase wraps, so a flower still sways after days";
        moved |= f->Sway() != previous;
        previous = f->Sway();
    }
    EXPECT_TRUE(moved);
}

// The spot's mark lasts 0.5 s and the flower's cool-down 1 s, so between them the spot is free
// while the flower still refuses.
TEST(FlowerTest, ADisturbanceInTheCooldownIsIgnored) {
    butterflytest::GardenRig r;
    SceneObject* o = r.Make("Flower");
    SceneObject* spotObject = r.Make("Spot", o);
    auto* spot = r.Add<LandingSpot>(spotObject, R"({"_disturbDuration": 0.5})");
    r.Add<FlowerAnimator>(o);
    auto* flower = r.Add<FlowerDisturbable>(
        o, R"({"_animator": {"object": "Flower", "component": "FlowerAnimator"}, "_disturbCooldown": 1})");
    EXPECT_EQ(flower->LandingSpotCount(), 1u);
    r.rt.Frame(DT);
    flower->Disturb(0.25f);
    EXPECT_FALSE(flower->CanDisturb());
    EXPECT_TRUE(spot->IsDisturbed());
    // 20 frames are 0.67 s, between the two times.
    r.Frames(20, DT);  // the spot's mark is over, the cool-down is not
    EXPECT_FALSE(spot->IsDisturbed());
    flower->Disturb(-0.75f);
    EXPECT_FALSE(spot->IsDisturbed());
    // The lateral is still that of the first call, so the refused one left no trace on the spot.
    EXPECT_EQ(spot->DisturbLateral(), 0.25f);
    // Together with the 20 before, this makes 32 frames or 1.07 s; the spare two keep rounding at
    // exactly 1 s from deciding the result.
    r.Frames(12, DT);
    EXPECT_TRUE(flower->CanDisturb());

    // A flower without spots still starts its cool-down.
    auto* bare = r.Add<FlowerDisturbable>(r.Make("Bare"), R"({"_disturbCooldown": 1})");
    bare->Disturb(0);
    EXPECT_FALSE(bare->CanDisturb());
}

// Debug mode: the horizontal axis stands in for the gradient, negated; a positive gradient (more
// presence toward larger radar x) reaches the disturbable as a negative lateral.
TEST(ButterflySceneDirectorTest, APositiveGradientGivesANegativeLateral) {
    butterflytest::GardenRig r;
    auto* spot = r.Add<LandingSpot>(r.Make("Spot"), R"({"_disturbDuration": 1})");
    r.Add<ButterflySceneDirector>(r.Make("Director"),
                                  R"({"_useDebugRadar": true, "_debugDisturbancePresenceValue": 1,
        "_debugDisturbanceGradientMagnitude": 2, "_settings": {"AnimationWarmup": 0}})");
    Input::SetKey(KeyCode::A, true);  // axis toward −1: gradient +2
    for (int i = 0; i < 30; ++i) {
        Input::BeginFrame();  // as the host does before each frame
        r.rt.Frame(DT);
    }
    // Key state is shared by the whole process: left down, it would steer the axis in later tests.
    // The BeginFrame after it lets the input take up the release.
    Input::SetKey(KeyCode::A, false);
    Input::BeginFrame();
    EXPECT_TRUE(spot->IsDisturbed());
    // The axis of -1 is negated and scaled by the magnitude 2 to a gradient of +2, and the lateral
    // takes the opposite sign.
    EXPECT_NEAR(spot->DisturbLateral(), -2.0f, 1e-4f);
}
