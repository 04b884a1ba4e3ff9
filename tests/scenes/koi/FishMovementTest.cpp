/*
 * Checks how a koi turns what it reads from two radar fields into a speed and a steering force,
 * from the small filters up to the finished force. Most expected values are worked by hand from
 * QUICK_SETTINGS and the overrides a test adds to it. The fish tests build a KoiRig, add a
 * FishMovement, give it settings and fields (which may be null), step the runtime and read the
 * filtered responses. The force test compares its result with those readings, because the force
 * takes part of its input from the fish and part from the field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KoiFixtures.h"
#include "radar/RadarDataAccessor.h"
#include "scenes/koi/AttractRepelBoidForce.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/LinearProcess.h"
#include "scenes/koi/RadarFieldAccumulator.h"
#include "scenes/koi/RollingAverage.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

// Filters that follow their measurement within a few frames, a pond that cruises at 1 and flees at 3.
constexpr const char* QUICK_SETTINGS = R"({
  "WanderSpeed": 1, "RepulsionSpeed": 3, "RepelPower": 2,
  "AttractionToSpeed": {"InputMin": 0, "InputMax": 2, "OutputMin": 0, "OutputMax": 4},
  "DeltaAttractionToPower": {"InputMin": 0, "InputMax": 1, "OutputMin": 1, "OutputMax": 1},
  "AttractionKalmanFilter": {"InitialEstimate": 0, "InitialErrorCovariance": 1, "ProcessNoise": 1, "MeasurementNoise": 0.001},
  "RepulsionKalmanFilter": {"InitialEstimate": 0, "InitialErrorCovariance": 1, "ProcessNoise": 1, "MeasurementNoise": 0.001},
  "AttractionAttackTime": 1, "AttractionDecayTime": 1, "RepulsionAttackTime": 1, "RepulsionDecayTime": 1
})";

// The extra JSON is applied second, so a field it names replaces the quick value. The fish shares
// the returned record, so a test can change it later through Settings().
std::shared_ptr<FishMovementSettings> QuickSettings(KoiRig& rig, const char* extra = "{}") {
    auto s = std::make_shared<FishMovementSettings>();
    rig.Set(*s, QUICK_SETTINGS);
    rig.Set(*s, extra);
    return s;
}

// A field that rises to the right: half the ramp 0 → 1 across the columns, never blurred.
void FillRamp(RadarFieldAccumulator& field, KoiRig& rig) {
    // With an attack time of 1, accumulating for 0.5 s carries each cell half way to its input.
    // The huge decay and blur times keep fading and smoothing out of the stored ramp.
    rig.Set(
        field,
        R"({"_valueTimeStep": 0.1, "_attackTime": 1, "_decayTime": 1e9, "_blurTimeStep": 1e9, "_blurSigma": 0.01})");
    std::vector<float> ramp(144);
    // Rows lie one after another, so cell (x, y) is at x + y * 12. All rows are equal, which
    // leaves the gradient no vertical part.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) ramp[static_cast<size_t>(x + y * 12)] = static_cast<float>(x) / 11.0f;
    field.Accumulate(ramp, 12, 12, 0.5f);
}

// A boid that is no FishMovement and so has no attraction or repulsion to offer; the force has to
// decline it.
struct PlainBoid final : IBoid {
    float MinimumSpeed() const override { return 0; }
    float MaximumSpeed() const override { return 0; }
    Vector2 Position() const override { return {0.5f, 0.5f}; }
    Vector2 Velocity() const override { return {}; }
    void ApplyForce(const Vector2&, float) override {}
};

}  // namespace

TEST(LinearProcessTest, CarriesTheTrendWithAttackWhileRisingAndDecayWhileFalling) {
    LinearProcess p;
    p.AttackTime = 2.0f;
    p.DecayTime = 0.25f;
    // The first slope counts from 0: a rise of 1 over 0.5 s with attack time 2 adds 0.25, giving
    // 1.25.
    EXPECT_FLOAT_EQ(p.Predict(1.0f, 0.5f), 1.0f + 1.0f * 0.5f / 2.0f);
    // The slope is taken from the last input, 1, and not from the last prediction, 1.25. The fall
    // of 0.5 adds -0.5 * 0.5 / 0.25 = -1, so the result is -0.5: predictions are not held at 0.
    EXPECT_FLOAT_EQ(p.Predict(0.5f, 0.5f), 0.5f - 0.5f * 0.5f / 0.25f);
    EXPECT_FLOAT_EQ(p.Predict(0.5f, 0.5f), 0.5f);  // no slope: no trend, with the decay time
}

TEST(RollingAverageTest, WeighsByDurationAndDropsWhatLeavesTheWindow) {
    RollingAverage avg(1.0f);
    EXPECT_FLOAT_EQ(avg.AddValue(1.0f, 0.5f), 1.0f);
    // Exactly 1 s is queued, which still fits the window, so both pairs count.
    EXPECT_FLOAT_EQ(avg.AddValue(3.0f, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(avg.AddValue(5.0f, 0.5f), 4.0f);  // 1.5 s queued: the oldest pair leaves
    // Now 1.25 s are queued and the 3 leaves too. The remaining 0.75 s average 4.75 / 0.75, about
    // 6.33.
    EXPECT_FLOAT_EQ(avg.AddValue(9.0f, 0.25f), (5.0f * 0.5f + 9.0f * 0.25f) / 0.75f);
    EXPECT_EQ(avg.Count(), 2u);
}

// Even the newest pair is longer than an empty window and leaves at once. The average of nothing
// is then 0, not a division by a zero duration.
TEST(RollingAverageTest, WindowZeroEmptiesAtEveryCall) {
    RollingAverage avg(0.0f);
    for (float v : {2.0f, 7.0f, -3.0f}) {
        EXPECT_EQ(avg.AddValue(v, 0.016f), 0.0f);
        EXPECT_EQ(avg.Count(), 0u);
    }
}

TEST(RollingAverageTest, PausedFramesCountEquallyInsteadOfDividingByZero) {
    RollingAverage avg(1.0f);
    avg.AddValue(2.0f, 0.0f);
    // The total duration is 0, so the plain mean (2 + 4) / 2 stands in for the weighted one.
    EXPECT_FLOAT_EQ(avg.AddValue(4.0f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(avg.AddValue(6.0f, 0.5f), 6.0f);  // once time passes, paused frames weigh nothing
}

TEST(RollingAverageTest, GrowsPastItsFirstCapacityKeepingOrder) {
    RollingAverage avg(100.0f);
    float sum = 0;
    for (int i = 0; i < 50; ++i) {
        avg.AddValue(static_cast<float>(i), 1.0f);
        sum += static_cast<float>(i);
    }
    // The values 0 to 49 sum to 1225, an average of 24.5.
    EXPECT_FLOAT_EQ(avg.Value, sum / 50.0f);
    // These bring the queue to 110 s against a window of 100, so ten pairs have to go. If growing
    // had mixed up the order, others would leave and the average would miss (1225 - 45 + 600) /
    // 100 = 17.8.
    for (int i = 0; i < 60; ++i) avg.AddValue(10.0f, 1.0f);
    EXPECT_NEAR(avg.Value, (sum - 45.0f + 600.0f) / 100.0f, 1e-4f);  // 0 to 9 left, oldest first
}

TEST(RollingAverageTest, ClearedAfterGrowingAveragesAsANewOne) {
    RollingAverage used(0.5f);
    // The 70 pairs last 0.7 s in a 0.5 s window, so the queue has also dropped pairs from its old
    // end before it is cleared.
    for (int i = 0; i < 70; ++i) used.AddValue(static_cast<float>(i), 0.01f);  // past its first room
    used.Clear();
    RollingAverage fresh(0.5f);
    for (int i = 0; i < 90; ++i) {
        // Every fifth frame is paused, and the other 72 add up to 1.44 s, so the comparison covers
        // zero durations as well as pairs leaving the window.
        const float v = static_cast<float>(i % 7), dt = i % 5 == 0 ? 0.0f : 0.02f;
        // Compared exactly, not nearly: a remainder left in a sum by Clear would show here.
        EXPECT_EQ(used.AddValue(v, dt), fresh.AddValue(v, dt)) << i;
    }
    EXPECT_EQ(used.Count(), fresh.Count());
}

// The gate is attraction minus repulsion, held to 0..1. The speed is repulsion * RepulsionSpeed +
// (1 - repulsion - gate) * WanderSpeed + gate * the remapped attraction. The wandering share may
// go negative: in the third case it is 1 - 0.5 - 1 = -0.5.
TEST(FishMovementSpeedTest, MixesWanderingRepulsionAndAttraction) {
    KoiRig rig;
    const auto s = QuickSettings(rig);
    struct Case {
        float attraction, repulsion, speed;
    };
    const Case cases[] = {
        // Worked by hand: wander 1, repulsion speed 3, attraction remapped [0, 2] to [0, 4].
        {0.0f, 0.0f, 1.0f},   // nothing seen: cruise at WanderSpeed
        {0.0f, 1.0f, 3.0f},   // full repulsion: RepulsionSpeed, no wandering share
        {2.0f, 0.5f, 5.0f},   // gate 1: 1.5 repelled − 0.5 wandering + 4 attracted
        {1.5f, 0.5f, 4.0f},   // exactly 1 above counts as full attraction: 1.5 − 0.5 + 3
        {0.5f, 0.25f, 1.5f},  // gate 0.25: 0.75 + 0.5 wandering + 0.25 × 1
        {0.8f, 0.2f, 1.76f},  // gate 0.6: 0.6 + 0.2 wandering + 0.6 × 1.6
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FishMovement::MixSpeed(*s, c.attraction, c.repulsion), c.speed)
            << "attraction " << c.attraction << " repulsion " << c.repulsion;
}

TEST(FishMovementTest, EmptyFieldsSettleAtTheResponsesToZeroAndCruise) {
    KoiRig rig;
    SceneObject* o = rig.Make("Koi");
    auto* fish = rig.Add<FishMovement>(o);
    // A curve with a single key answers its value for any input, so fields that read 0 still give
    // responses of 0.2 and 0.05.
    fish->SetSettings(QuickSettings(rig, R"({"AttractionResponseCurve": [{"time": 0, "value": 0.2}],
                                             "RepulsionResponseCurve": [{"time": 0, "value": 0.05}]})"));
    fish->SetRoot(o);
    auto* attract = rig.Add<RadarFieldAccumulator>(rig.Make("Attract"));
    auto* repel = rig.Add<RadarFieldAccumulator>(rig.Make("Repel"));
    fish->Initialize(attract, repel);
    rig.Frames(120, 1.0f / 60.0f);
    EXPECT_NEAR(fish->Attraction(), 0.2f, 1e-3f);
    EXPECT_NEAR(fish->Repulsion(), 0.05f, 1e-3f);
    // The fish asks for one speed, not a range, so both limits are the same number.
    EXPECT_FLOAT_EQ(fish->MinimumSpeed(), fish->MaximumSpeed());
    // Gate 0.15: 0.05 × 3 repelled + 0.8 wandering + 0.15 × 0.4 attracted.
    EXPECT_NEAR(fish->MinimumSpeed(), 1.01f, 5e-3f);

    // The curves change in the live settings without another Initialize. The speed has to come
    // back to WanderSpeed, as MixSpeed gives for two zero responses.
    fish->Settings()->AttractionResponseCurve = Curve();
    fish->Settings()->RepulsionResponseCurve = Curve();
    rig.Frames(240, 1.0f / 60.0f);
    EXPECT_NEAR(fish->MinimumSpeed(), 1.0f, 1e-3f);
}

// With window 0 the rolling average stays 0, so the delta is 0 minus the attraction. No field is
// given, and the gradient factor of 5 must add nothing.
TEST(FishMovementTest, WindowZeroMakesTheDeltaMinusTheAttraction) {
    KoiRig rig;
    SceneObject* o = rig.Make("Koi");
    auto* fish = rig.Add<FishMovement>(o);
    fish->SetSettings(
        QuickSettings(rig, R"({"DeltaAttractionRollingAverageWindow": 0, "DeltaAttractionGradientFactor": 5,
                                             "AttractionResponseCurve": [{"time": 0, "value": 0.7}]})"));
    fish->Initialize(nullptr, nullptr);
    // Checked on each frame, so the equality has to hold while the filter is still climbing
    // towards 0.7 and not just once it has settled.
    for (int i = 0; i < 30; ++i) {
        rig.rt.Frame(1.0f / 60.0f);
        EXPECT_EQ(fish->AttractionDelta(), -fish->Attraction());
    }
    EXPECT_NEAR(fish->Attraction(), 0.7f, 1e-3f);
}

TEST(FishMovementTest, RootFollowsThePositionAndApplyForceIntegrates) {
    KoiRig rig;
    SceneObject* o = rig.Make("Koi");
    o->GetTransform().SetPosition(Vector3(2.0f, 3.0f, 0.5f));
    auto* fish = rig.Add<FishMovement>(o);
    fish->SetSettings(QuickSettings(rig));
    fish->SetRoot(o);
    fish->Initialize(nullptr, nullptr);
    rig.rt.Frame(0.0f);  // Start takes the root's position
    EXPECT_EQ(fish->Position(), Vector2(2.0f, 3.0f));
    fish->SetVelocity(Vector2(1.0f, 0.0f));
    // Velocity is updated first: (1, 0) + (0, 2) * 0.5 = (1, 1). The position then moves by the
    // new velocity, (2, 3) + (1, 1) * 0.5; the old one would end at (2.5, 3).
    fish->ApplyForce(Vector2(0.0f, 2.0f), 0.5f);
    EXPECT_EQ(fish->Velocity(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(fish->Position(), Vector2(2.5f, 3.5f));
    EXPECT_EQ(fish->Acceleration(), Vector2(0.0f, 2.0f));
    // The root moves on the next frame, not in ApplyForce. The frame itself adds no travel
    // although the velocity is (1, 1), and the root's z goes from 0.5 to 0.
    rig.rt.Frame(0.01f);
    EXPECT_EQ(o->GetTransform().Position(), Vector3(2.5f, 3.5f, 0.0f));
}

TEST(FishMovementTest, LookDirectionTurnsAtMostTheTurnRate) {
    KoiRig rig;
    SceneObject* o = rig.Make("Koi");
    auto* fish = rig.Add<FishMovement>(o);
    // Turning 90 degrees per second, no drift: the head turns from (0, −1) towards the velocity.
    fish->SetSettings(QuickSettings(
        rig, R"({"VelocityToTurnSpeed": {"InputMin": 0, "InputMax": 1, "OutputMin": 90, "OutputMax": 90}})"));
    fish->Initialize(nullptr, nullptr);
    rig.rt.Frame(0.0f);
    fish->SetVelocity(Vector2(1.0f, 0.0f));
    // 90 degrees per second for 0.5 s covers 45 of the 90 degrees to the velocity.
    rig.rt.Frame(0.5f);
    const Vector2 look = fish->LookForward();
    EXPECT_NEAR(Vector2::Angle(Vector2(0.0f, -1.0f), look), 45.0f, 0.01f);
    EXPECT_NEAR(look.Magnitude(), 1.0f, 1e-5f);
    // One more second would allow 90 degrees with only 45 left, so the head must stop at the
    // velocity instead of passing it.
    rig.rt.Frame(1.0f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1.0f, 0.0f), fish->LookForward()), 0.0f, 0.01f);
}

// Speed, factor and window stop at 0, but the times stop at 1e-5, since an attack or decay time is
// a divisor, as in LinearProcess. A positive time below that, 1e-7, is raised too, and 4 is kept.
TEST(FishMovementSettingsTest, EditsKeepValuesInRange) {
    FishMovementSettings s;
    s.WanderSpeed = -1;
    s.DeltaAttractionGradientFactor = -2;
    s.DeltaAttractionRollingAverageWindow = -3;
    s.AttractionAttackTime = 0;
    s.AttractionDecayTime = -1;
    s.RepulsionAttackTime = 1e-7f;
    s.RepulsionDecayTime = 4;
    s.OnValidate();
    EXPECT_EQ(s.WanderSpeed, 0);
    EXPECT_EQ(s.DeltaAttractionGradientFactor, 0);
    EXPECT_EQ(s.DeltaAttractionRollingAverageWindow, 0);
    EXPECT_EQ(s.AttractionAttackTime, 1e-5f);
    EXPECT_EQ(s.AttractionDecayTime, 1e-5f);
    EXPECT_EQ(s.RepulsionAttackTime, 1e-5f);
    EXPECT_EQ(s.RepulsionDecayTime, 4);
}

TEST(AttractRepelBoidForceTest, PullsUpTheAttractionAndPushesDownTheRepulsion) {
    KoiRig rig;
    rig.Add<RadarDataAccessor>(rig.Make("Radar"));  // the fields answer once they have one
    auto* attract = rig.Add<RadarFieldAccumulator>(rig.Make("Attract"));
    auto* repel = rig.Add<RadarFieldAccumulator>(rig.Make("Repel"));
    FillRamp(*attract, rig);
    FillRamp(*repel, rig);

    SceneObject* o = rig.Make("Koi");
    o->GetTransform().SetPosition(Vector3(0.5f, 0.5f, 0.0f));
    auto* fish = rig.Add<FishMovement>(o);
    fish->SetRoot(o);

    PlainBoid plain;
    {
        // Every remapper and curve a slope, so that remapping the wrong input shows: the field reads
        // 0.25 at the fish (half the ramp at column 5.5), the lagging filter holds the attraction well
        // below it, and the delta is minus the attraction (window 0).
        auto s = QuickSettings(rig, R"({
            "AttractionResponseCurve": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}],
            "AttractionToSpeed": {"InputMin": 0, "InputMax": 1, "OutputMin": 0, "OutputMax": 4},
            "DeltaAttractionToPower": {"InputMin": -2, "InputMax": 2, "OutputMin": 0, "OutputMax": 2},
            "AttractionKalmanFilter": {"InitialEstimate": 0, "InitialErrorCovariance": 1, "ProcessNoise": 1, "MeasurementNoise": 1}})");
        fish->SetSettings(s);
        fish->Initialize(attract, repel);
        AttractRepelBoidForce force(s, attract, repel);
        EXPECT_FALSE(force.ShouldApply(plain));
        EXPECT_TRUE(force.ShouldApply(*fish));
        rig.Frames(2, 1.0f / 60.0f);
        const float a = fish->Attraction();
        // These bounds guard the check below: were the filtered attraction equal to the raw
        // response of 0.25, mixing up the two would go unnoticed.
        ASSERT_GT(a, 0.05f);
        ASSERT_LT(a, 0.2f);
        EXPECT_FLOAT_EQ(fish->Repulsion(), 0.0f);
        EXPECT_FLOAT_EQ(fish->AttractionDelta(), -a);
        // The ramp counts by its direction alone, not its steepness. With a = 0.1 the pull would
        // be 1 * 0.1 * 1.9 / 2 = 0.095.
        const Vector2 f = force.CalculateForce(*fish);
        // Speed for response 0.25 is 1; the gate is a; the power for the delta −a is (2 − a) / 2.
        EXPECT_NEAR(f.x, 1.0f * a * (2.0f - a) / 2.0f, 1e-4f);
        EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    }
    {
        // The repulsion response is 1 whatever the field reads. The repelling field rises to the
        // right as well, so the push points left, towards negative x.
        auto s = QuickSettings(
            rig, R"({"RepulsionResponseCurve": [{"time": 0, "value": 1}], "RepulsionSpeed": 1})");
        fish->SetSettings(s);
        fish->Initialize(attract, repel);
        AttractRepelBoidForce force(s, attract, repel);
        // A second of frames lets the repulsion filter settle near 1 before the force is read.
        rig.Frames(60, 1.0f / 60.0f);
        const Vector2 f = force.CalculateForce(*fish);
        EXPECT_NEAR(f.x, -2.0f * fish->Repulsion(), 1e-3f);  // RepelPower 2, no pull while repelled
        EXPECT_NEAR(fish->Repulsion(), 1.0f, 1e-2f);
    }
}
