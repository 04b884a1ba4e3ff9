/*
 * Runs the pull force and the repel force against hand-written radar arrays and checks alpha,
 * position and force vectors. The fixture builds a runtime, a disabled radar and an accessor; a
 * test then fills depth or velocityCorrected. The pull force needs rt.Frame steps, because its
 * filter and alpha advance with time, while the repel force is asked directly and sees a changed
 * cell at once. The last test uses plain objects without a runtime to check defaults and JSON
 * overrides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "boids/RadarBoidForce.h"
#include "boids/RadarRepelBoidForce.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"
#include "radar/RadarDataAccessor.h"
#include "tests/boids/TestBoids.h"

namespace ambient {
namespace {

using testing::PointBoid;

// A 12 × 12 radar whose owner is switched off, so that only the test writes its arrays. Without a
// position mapper the field is the unit square at the origin: cell (x, y) sits at (x / 11, y / 11).
struct RadarForces : ::testing::Test {
    Runtime rt;
    RadarData* radar = nullptr;
    RadarDataAccessor* accessor = nullptr;
    void SetUp() override {
        SceneObject* o = rt.CreateObject("Radar");
        radar = o->AddComponent<RadarData>();
        radar->SetEnabled(false);
        RadarProcessed& p = radar->radarProcessed;
        // The bin counts and the array sizes have to agree: 12 × 12 = 144 cells.
        p.azimuthBinCount = p.elevationBinCount = 12;
        p.depth.assign(144, 0);
        p.velocityCorrected.assign(144, 0);
        // The pull force tracks this field by default, and on the unit square (0.5, 0.5) is also
        // the world position its filter should settle on.
        radar->temporalSpacialSmoothTracking = Vector2(0.5f, 0.5f);
        accessor = o->AddComponent<RadarDataAccessor>();
        accessor->_radarData = radar;
        // No test hands the accessor to a force, so the forces depend on this registration. A
        // failed ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(RadarDataAccessor::Instance.Get(), accessor);
    }
};

// The using declarations make the filter's settings public so that a test can change them per
// case. Depth replaces the default DepthSpacialSmoothed because the fixture fills that array.
struct TunedRadarBoidForce : RadarBoidForce {
    using RadarBoidForce::_initialCovariance;
    using RadarBoidForce::_measurementNoise;
    using RadarBoidForce::_processNoise;
    TunedRadarBoidForce() {
        dataArray = DataArray::Depth;
        Power = 2;
        _initialCovariance = 1;
        _processNoise = 0.01f;
        _measurementNoise = 0.1f;
    }
};

TEST_F(RadarForces, AlphaRisesToOneHoldsAndDecaysToExactlyZero) {
    auto* force = rt.CreateObject("pull")->AddComponent<TunedRadarBoidForce>();
    radar->radarProcessed.depth.assign(144, 14);  // twice MaximumDepth
    // Alpha climbs by 1 per second, so each 0.25 s frame adds 0.25. The doubled depth must neither
    // speed this up nor carry alpha past 1.
    for (int i = 1; i <= 4; ++i) {
        rt.Frame(0.25f);
        EXPECT_NEAR(force->Alpha(), 0.25f * i, 1e-6f);
    }
    for (int i = 0; i < 5; ++i) rt.Frame(0.25f);
    EXPECT_EQ(force->Alpha(), 1);

    radar->radarProcessed.depth.assign(144, 0);
    // Decay runs at 0.1 per second: 20 frames are 5 s and take alpha from 1 to 0.5. The second run
    // has one frame more, so rounding cannot leave a remainder above zero.
    for (int i = 0; i < 20; ++i) rt.Frame(0.25f);
    EXPECT_NEAR(force->Alpha(), 0.5f, 1e-5f);
    for (int i = 0; i < 21; ++i) rt.Frame(0.25f);
    EXPECT_EQ(force->Alpha(), 0);
    rt.Frame(0.25f);
    EXPECT_EQ(force->Alpha(), 0);
}

TEST_F(RadarForces, PullsTowardsTheFilteredTrackingPointWithoutVelocityTerm) {
    auto* force = rt.CreateObject("pull")->AddComponent<TunedRadarBoidForce>();
    radar->radarProcessed.depth.assign(144, 7);
    // These 4 s let alpha reach 1 and the filtered position settle.
    for (int i = 0; i < 200; ++i) rt.Frame(0.02f);
    ASSERT_EQ(force->Alpha(), 1);
    EXPECT_NEAR(force->Position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(force->Position().y, 0.5f, 1e-4f);

    // The boid is 10 units straight below the target and moving. The result (0, 2) is the unit
    // direction times Power 2, so neither distance nor velocity enters it.
    PointBoid far({0.5f, -9.5f}, {5, 5});
    EXPECT_TRUE(force->ShouldApply(far));
    const Vector2 f = force->CalculateForce(far);
    EXPECT_NEAR(f.x, 0, 1e-4f);
    EXPECT_NEAR(f.y, 2, 1e-4f);
    // At 5e-6 from the target the force is exactly zero instead of a normalised tiny vector.
    EXPECT_EQ(force->CalculateForce(PointBoid(force->Position() + Vector2(5e-6f, 0))), Vector2(0, 0));

    force->Radius = 1;
    EXPECT_FALSE(force->ShouldApply(far));
    force->SetEnabled(false);
    EXPECT_EQ(force->CalculateForce(far), Vector2(0, 0));
}

TEST_F(RadarForces, LosingTheAccessorDropsAlphaAtOnce) {
    auto* force = rt.CreateObject("pull")->AddComponent<TunedRadarBoidForce>();
    radar->radarProcessed.depth.assign(144, 7);
    for (int i = 0; i < 10; ++i) rt.Frame(0.25f);
    const Vector2 position = force->Position();
    rt.DestroyImmediate(accessor);
    // One frame is enough: alpha does not decay at its usual 0.1 per second, and the last filtered
    // position stays.
    rt.Frame(0.25f);
    EXPECT_EQ(force->Alpha(), 0);
    EXPECT_EQ(force->Position(), position);
}

TEST_F(RadarForces, SmallNoisesFilterAndSingularOnesTurnTheForceOffWithOneLogLine) {
    std::vector<std::string> errors;
    // The sink writes to errors by reference, so it must be removed before this function returns.
    const Log::SinkId sink = Log::AddSink([&](LogLevel level, std::string_view message, std::uint64_t) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    radar->radarProcessed.depth.assign(144, 7);
    struct Case {
        float covariance, process, measurement;
        bool filters;
    } cases[] = {{1, 0.001f, 0.005f, true}, {0.01f, 1e-5f, 1e-5f, true}, {0, 0, 0, false}};
    // Each case starts with an empty error list and its own component, destroyed at the end, so
    // one case's log lines cannot count for the next. With all three values zero the filter has a
    // zero variance to invert.
    for (const Case& c : cases) {
        errors.clear();
        auto* force = rt.CreateObject("pull")->AddComponent<TunedRadarBoidForce>();
        force->_initialCovariance = c.covariance;
        force->_processNoise = c.process;
        force->_measurementNoise = c.measurement;
        for (int i = 0; i < 50; ++i) rt.Frame(0.25f);
        if (c.filters) {
            // The streamed message is evaluated only on failure, when errors has a front element.
            EXPECT_TRUE(errors.empty()) << c.covariance << " " << errors.front();
            EXPECT_NEAR(force->Position().x, 0.5f, 1e-3f) << c.covariance;
            EXPECT_EQ(force->Alpha(), 1) << c.covariance;
        } else {
            EXPECT_EQ(errors.size(), 1u) << "logged once, not every frame";
            EXPECT_EQ(force->Alpha(), 0) << "a failed filter reads as no force";
            EXPECT_FALSE(force->ShouldApply(PointBoid({0, 0})));
        }
        rt.DestroyImmediate(force);
    }
    Log::RemoveSink(sink);
}

TEST_F(RadarForces, RepelCountsCellsFromTheCutoffOnByMagnitude) {
    auto* repel = rt.CreateObject("repel")->AddComponent<RadarRepelBoidForce>();
    repel->SearchRadius = 2;
    std::vector<float>& cells = radar->radarProcessed.velocityCorrected;
    const int cell = 11;  // column 11, row 0: world (1, 0)
    const PointBoid boid({0, 0});
    struct Case {
        float value;
        Vector2 expected;  // (1, 0) × Power 1 × m × falloff 0.5
    } cases[] = {{0.49f * 32, {0, 0}}, {16, {0.25f, 0}}, {-16, {0.25f, 0}}, {32, {0.5f, 0}}, {64, {1, 0}}};
    // m is |value| / 32. 15.68 gives 0.49, below the cutoff of 0.5, and adds nothing; 16 gives
    // exactly 0.5 and counts, so x is 0.5 × 0.5 = 0.25. 64 gives 2, which is not clamped, so x is
    // 1.
    for (const Case& c : cases) {
        cells[cell] = c.value;
        const Vector2 f = repel->CalculateForce(boid);
        EXPECT_NEAR(f.x, c.expected.x, 1e-6f) << c.value;
        EXPECT_NEAR(f.y, c.expected.y, 1e-6f) << c.value;
    }
    cells[cell] = 32;
    repel->SearchRadius = 1;  // the cell at exactly SearchRadius
    EXPECT_EQ(repel->CalculateForce(boid), Vector2(0, 0));
    EXPECT_EQ(repel->CalculateForce(PointBoid({1, 0})), Vector2(0, 0));  // the cell at the boid itself
    // A negative Power reverses the direction: -1 × 1 × 0.5 = -0.5.
    repel->Power = -1;
    repel->SearchRadius = 2;
    EXPECT_NEAR(repel->CalculateForce(boid).x, -0.5f, 1e-6f);
}

TEST_F(RadarForces, RepelSkipsBoidsAtPositionsThatAreNotFinite) {
    auto* repel = rt.CreateObject("repel")->AddComponent<RadarRepelBoidForce>();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 position;
        bool applies;
    } cases[] = {{{0.3f, 0.3f}, true}, {{-1e30f, 1e30f}, true}, {{nan, 0}, false},
                 {{0, nan}, false},    {{inf, 0}, false},       {{0, -inf}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(repel->ShouldApply(PointBoid(c.position)), c.applies) << c.position.x;
    repel->SetEnabled(false);
    EXPECT_FALSE(repel->ShouldApply(PointBoid({0.3f, 0.3f})));
}

TEST_F(RadarForces, RepelIsZeroWithoutAccessorOrData) {
    auto* repel = rt.CreateObject("repel")->AddComponent<RadarRepelBoidForce>();
    // The cells are all equal, so the boid stands off the grid's centre, where their contributions
    // do not cancel out.
    radar->radarProcessed.velocityCorrected.assign(144, 32);
    EXPECT_NE(repel->CalculateForce(PointBoid({0.3f, 0.3f})), Vector2(0, 0));
    radar->radarProcessed.velocityCorrected.clear();
    EXPECT_EQ(repel->CalculateForce(PointBoid({0.3f, 0.3f})), Vector2(0, 0));
    // The refill leaves the destroyed accessor as the one cause of the zero below.
    radar->radarProcessed.velocityCorrected.assign(144, 32);
    rt.DestroyImmediate(accessor);
    EXPECT_EQ(repel->CalculateForce(PointBoid({0.3f, 0.3f})), Vector2(0, 0));
}

TEST(RadarForceTuning, ArraysAndTrackingPointsAreSetByName) {
    RadarBoidForce pull;
    EXPECT_EQ(pull.dataArray, DataArray::DepthSpacialSmoothed);
    EXPECT_EQ(pull.trackingPoint, TrackingPoint::TemporalSpacialSmooth);
    EXPECT_EQ(pull.MaximumDepth, 7);
    // Enum fields are written by name in JSON. The defaults are checked first because this call
    // overwrites them.
    JsonMapper::ForThread().FromJsonOverwrite(
        R"({"dataArray": "Depth", "trackingPoint": "Tracking", "Power": 3})", pull);
    EXPECT_EQ(pull.dataArray, DataArray::Depth);
    EXPECT_EQ(pull.trackingPoint, TrackingPoint::Tracking);
    EXPECT_EQ(pull.Power, 3);
    RadarRepelBoidForce repel;
    EXPECT_EQ(repel.dataArray, DataArray::VelocityCorrected);
    EXPECT_EQ(repel.Cutoff, 0.5f);
    EXPECT_EQ(repel.MaximumVelocityValue, 32);
}

}  // namespace
}  // namespace ambient
