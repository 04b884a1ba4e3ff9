/*
 * Feeds RadarData with frames as JSON text, host messages and records, then reads the processed
 * arrays, counters and tracking points that result. An arriving frame is checked, copied,
 * corrected for the velocity offset and mirrored. FixedUpdate smooths the depth map and the points
 * taken from it, and Update moves the raw tracking point, so a test calls just the stages it
 * needs. Order matters where one stage reads what an earlier one left, as the vertical depth array
 * does with the smoothed map.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/data/JsonError.h"
#include "radar/ByteStackedHistogram.h"
#include "radar/ExactSpatialRangeMean.h"
#include "radar/sim/RadarScenario.h"
#include "radar/sim/RadarSimulator.h"
#include "tests/radar/RadarTestFrames.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

using test::FrameArrays;
using test::FrameJson;

class RadarDataTest : public test::RadarFixture {};

TEST_F(RadarDataTest, OwnerFillsTheSlotAndReportsItsLifecycleToTheHost) {
    EXPECT_EQ(RadarData::radarData.Get(), radar);
    LogCapture log;
    SceneObject* other = runtime.CreateObject("Second");
    // The second component is refused the slot but stays alive and still reports to the host,
    // hence the two start calls after the next frame.
    RadarData* second = other->AddComponent<RadarData>();
    EXPECT_TRUE(log.Contains("Only the first radarData is currently supported."));
    EXPECT_EQ(RadarData::radarData.Get(), radar);

    runtime.Frame(0.02f);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"onRadarEnabledSceneStarted", "onRadarEnabledSceneStarted"}));

    host.calls.clear();
    log.lines.clear();
    // The slot goes empty here although the second owner is still alive: it is not handed on.
    runtime.DestroyImmediate(object);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"onRadarEnabledSceneDestroyed"}));
    EXPECT_TRUE(log.Contains("Cleared radarData"));
    EXPECT_FALSE(RadarData::radarData);

    // The second owner was not in the slot; it leaves it empty when it goes.
    log.lines.clear();
    runtime.DestroyImmediate(other);
    EXPECT_FALSE(log.Contains("Cleared radarData"));
    EXPECT_EQ(host.calls.size(), 2u);
    (void)second;

    // A slot that holds a destroyed owner counts as empty.
    SceneObject* third = runtime.CreateObject("Third");
    RadarData* next = third->AddComponent<RadarData>();
    EXPECT_EQ(RadarData::radarData.Get(), next);
}

TEST_F(RadarDataTest, DefaultInversionPutsTheLastRowSentInRowZero) {
    // Filled takes the energy, depth and velocity values in that order.
    FrameArrays a = test::Filled(144, 1.0f, 0.0f, 0.0f);
    for (int x = 0; x < 12; ++x) {
        a.depth[x + 11 * 12] = 5.0f;  // last row as sent
        a.velocity[x + 11 * 12] = 40.0f;
    }
    a.energy[0] = 9.0f;  // first cell as sent
    radar->UpdateData(FrameJson(12, 12, a));
    const RadarProcessed& p = radar->radarProcessed;
    // The Y axis is inverted by default, so row 11 as sent lands in row 0. The velocity loses its
    // offset of 32: 40 - 32 = 8.
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(p.depth[x], 5.0f);
        EXPECT_EQ(p.velocityCorrected[x], 8.0f);
        EXPECT_EQ(p.depth[x + 11 * 12], 0.0f);
    }
    EXPECT_EQ(p.energy[11 * 12], 9.0f);

    // With X alone inverted, the first cell sent moves to column 11 of row 0 and the depth row
    // stays in row 11. The reference p shows the new frame because the radar keeps using the same
    // record.
    radar->invertDataXAxis = true;
    radar->invertDataYAxis = false;
    radar->UpdateData(FrameJson(12, 12, a));
    EXPECT_EQ(p.energy[11], 9.0f);
    EXPECT_EQ(p.depth[11 * 12], 5.0f);
}

TEST_F(RadarDataTest, GenerationsCountFramesAndNonZeroFrames) {
    radar->UpdateData(FrameJson(12, 12, test::Filled(144, 0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(radar->radarGenerationId, 1);
    EXPECT_EQ(radar->nonZeroRadarGenerations, 0);
    // A velocity of 32 is corrected to 0, yet the frame counts as non-zero, so the count goes by
    // the raw values.
    radar->UpdateData(FrameJson(12, 12, test::Filled(144, 0.0f, 0.0f, 32.0f)));
    EXPECT_EQ(radar->radarGenerationId, 2);
    EXPECT_EQ(radar->nonZeroRadarGenerations, 1);
}

TEST_F(RadarDataTest, FrameWithoutVelocityReusesThePreviousOne) {
    radar->invertDataYAxis = false;
    radar->UpdateData(FrameJson(12, 12, test::Filled(144, 1.0f, 2.0f, 40.0f)));
    FrameArrays next = test::Filled(144, 3.0f, 4.0f, 0.0f);
    // FrameJson leaves out an array that is empty, so the text has no velocity key at all.
    next.velocity.clear();
    radar->UpdateData(FrameJson(12, 12, next));
    EXPECT_EQ(radar->radarProcessed.depth[7], 4.0f);
    EXPECT_EQ(radar->radarProcessed.velocity[7], 40.0f);
    // What is kept is the raw 40, not the corrected 8. Correcting a value that was already
    // corrected would take off another 32 with every frame that lacks a velocity.
    EXPECT_EQ(radar->radarProcessed.velocityCorrected[7], 8.0f);
}

TEST_F(RadarDataTest, BadFramesMoveTheGenerationAndKeepTheProcessedArrays) {
    radar->UpdateData(FrameJson(12, 12, test::Filled(144, 1.0f, 2.0f, 40.0f)));
    const std::vector<float> before = radar->radarProcessed.depth;

    // The text breaks off inside an array. The exception reaches the caller, but the generation
    // has already gone from 1 to 2.
    EXPECT_THROW(radar->UpdateData("{\"depth\": [1, 2,"), JsonParseError);
    EXPECT_EQ(radar->radarGenerationId, 2);

    LogCapture log;
    // An unsupported grid is logged and skipped without an exception, unlike the broken text above
    // and the overlong arrays below.
    radar->UpdateData(FrameJson(12, 1, test::Filled(12, 5.0f, 5.0f, 5.0f)));
    EXPECT_EQ(radar->radarGenerationId, 3);
    EXPECT_TRUE(log.Contains("Unsupported radar grid 12 x 1"));

    EXPECT_THROW(radar->UpdateData(FrameJson(12, 12, test::Filled(150, 5.0f, 5.0f, 5.0f))), RadarFrameError);
    EXPECT_EQ(radar->radarProcessed.depth, before);
    EXPECT_EQ(radar->radarProcessed.azimuthBinCount, 12);
    // The rejected frames held non-zero values too, so this count moves only when a frame is
    // taken.
    EXPECT_EQ(radar->nonZeroRadarGenerations, 1);
}

// A header may claim any grid: up to 4,096 cells it is taken, beyond that the frame is ignored and the
// last one stays (a claimed 256 × 256 made every fixed step rank 65,536 windows).
TEST_F(RadarDataTest, GridsBeyondFourThousandCellsAreIgnored) {
    // 64 * 64 is exactly the cap of 4096, so this grid must still be accepted.
    radar->UpdateData(FrameJson(64, 64, test::Filled(4096, 1.0f, 2.0f, 40.0f)));
    EXPECT_EQ(radar->radarProcessed.CellCount(), 4096);
    LogCapture log;
    // The cap applies to the product and not to a side: 65 * 64 = 4160 and 2 * 2049 = 4098 are
    // both over it. Sixteen values are enough here, as the claimed size alone decides.
    for (const auto& [width, height] : {std::pair{65, 64}, std::pair{256, 256}, std::pair{2, 2049}}) {
        radar->UpdateData(FrameJson(width, height, test::Filled(16, 5.0f, 5.0f, 5.0f)));
        EXPECT_TRUE(log.Contains(fmt::format("Unsupported radar grid {} x {}", width, height)));
    }
    EXPECT_EQ(radar->radarProcessed.azimuthBinCount, 64);
    EXPECT_EQ(radar->radarProcessed.depth[7], 2.0f);
}

TEST_F(RadarDataTest, FirstFrameWithoutAnArrayFails) {
    FrameArrays a = test::Filled(144, 1.0f, 2.0f, 40.0f);
    a.energy.clear();
    // There are no earlier values to fall back on, so a missing array is an error on the first
    // frame. The generation still counts the attempt.
    EXPECT_THROW(radar->UpdateData(FrameJson(12, 12, a)), RadarFrameError);
    EXPECT_EQ(radar->radarGenerationId, 1);
}

// After the first frame, an array a frame leaves out or sends empty keeps its values, and the rest of
// the frame is taken.
TEST_F(RadarDataTest, LaterFramesKeepTheArraysTheyOmitOrSendEmpty) {
    struct Case {
        const char* array;
        bool explicitEmpty;
    };
    for (const Case c :
         {Case{"velocity", false}, Case{"velocity", true}, Case{"energy", true}, Case{"depth", true}}) {
        SCOPED_TRACE(std::string(c.array) + (c.explicitEmpty ? " []" : " left out"));
        // Sent again for each case, so that the values to keep are 1, 2 and 40 and not what the
        // previous case left.
        radar->UpdateData(FrameJson(12, 12, test::Filled(144, 1.0f, 2.0f, 40.0f)));
        FrameArrays next = test::Filled(144, 3.0f, 4.0f, 50.0f);
        // A reference into next, so clearing it below empties the very array that the text is
        // built from.
        std::vector<float>& kept = std::string_view(c.array) == "energy"  ? next.energy
                                   : std::string_view(c.array) == "depth" ? next.depth
                                                                          : next.velocity;
        kept.clear();
        std::string json = FrameJson(12, 12, next);
        // Position 1 is just behind the opening brace, and the comma in the inserted text joins it
        // to the keys that follow.
        if (c.explicitEmpty) json.insert(1, fmt::format("\"{}\": [], ", c.array));
        const int generation = radar->radarGenerationId;
        ASSERT_NO_THROW(radar->UpdateData(json));
        EXPECT_EQ(radar->radarGenerationId, generation + 1);
        const RadarProcessed& p = radar->radarProcessed;
        // The pointers tell which array was emptied: kept refers to one of the three vectors, and
        // the other two have storage of their own. The emptied one must show the first frame's
        // value, the others the new one.
        EXPECT_EQ(p.energy[7], kept.data() == next.energy.data() ? 1.0f : 3.0f);
        EXPECT_EQ(p.depth[7], kept.data() == next.depth.data() ? 2.0f : 4.0f);
        EXPECT_EQ(p.velocity[7], kept.data() == next.velocity.data() ? 40.0f : 50.0f);
        EXPECT_EQ(p.velocityCorrected[7], p.velocity[7] - 32.0f);
    }
}

TEST_F(RadarDataTest, HostMessageReachesTheOwnerBetweenFrames) {
    // The message is only queued here. The generation stays 0 until the next runtime frame
    // delivers it.
    runtime.PostMessage("RadarData", "UpdateData", FrameJson(12, 12, test::Filled(144, 1.0f, 2.0f, 40.0f)));
    EXPECT_EQ(radar->radarGenerationId, 0);
    runtime.Frame(0.02f);
    EXPECT_EQ(radar->radarGenerationId, 1);
    EXPECT_EQ(radar->radarProcessed.depth[0], 2.0f);
}

TEST_F(RadarDataTest, InProcessRecordScalesDepthAndCountsNoNonZeroFrames) {
    RadarSource s;
    s.azimuthBinCount = s.elevationBinCount = 12;
    s.energy.assign(144, 1.0f);
    s.depth.assign(144, 20.0f);
    s.velocity.assign(144, 40.0f);
    // Not the same path as UpdateFrame, which gives the result of the text. Here a depth of 20
    // becomes 19, and the non-zero count stays 0 although every value is non-zero.
    radar->UpdateRadarData(s);
    EXPECT_EQ(radar->radarGenerationId, 1);
    EXPECT_EQ(radar->nonZeroRadarGenerations, 0);
    EXPECT_FLOAT_EQ(radar->radarProcessed.depth[3], 19.0f);
    EXPECT_FLOAT_EQ(radar->radarProcessed.velocityCorrected[3], 8.0f);
}

// A frame handed over as a record is the frame its host text would have been: two owners, one fed
// the simulator's walk as text and one as records, hold the same processed frames and counts.
TEST_F(RadarDataTest, AFrameHandedOverAsARecordIsTheSameAsItsText) {
    radar->labelVelocityBlocks = true;
    // This owner does not get the slot, since the fixture's radar holds it, but it processes its
    // frames all the same.
    RadarData* records = runtime.CreateObject("Records")->AddComponent<RadarData>();
    records->labelVelocityBlocks = true;
    const RadarScenario walk = *RadarScenario::FromName("walk");
    RadarSimulator simulator;
    RadarSource frame;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        simulator.Render(walk, 0.25 * i, frame);
        RadarSimulator::WriteJson(frame, text);
        radar->UpdateData(text);
        records->UpdateFrame(frame);
        const RadarProcessed &a = radar->radarProcessed, &b = records->radarProcessed;
        // Vectors of floats are compared exactly, so the text has to carry each value without
        // loss; rounding in the writer or the parser would show here.
        ASSERT_EQ(a.depth, b.depth) << "frame " << i;
        ASSERT_EQ(a.energy, b.energy) << "frame " << i;
        ASSERT_EQ(a.velocityCorrected, b.velocityCorrected) << "frame " << i;
        ASSERT_EQ(a.filteredVelocityPositive, b.filteredVelocityPositive) << "frame " << i;
        ASSERT_EQ(radar->velocityBlocks.size(), records->velocityBlocks.size()) << "frame " << i;
        // Both owners live in this runtime, so one call advances the smoothing of both by the same
        // step.
        runtime.Frame(0.1);
        ASSERT_EQ(radar->temporalSpacialSmoothTracking, records->temporalSpacialSmoothTracking)
            << "frame " << i;
    }
    EXPECT_EQ(radar->radarGenerationId, records->radarGenerationId);
    EXPECT_EQ(radar->nonZeroRadarGenerations, records->nonZeroRadarGenerations);
    // Guards against an empty success: two owners that had ignored all frames would also be equal.
    EXPECT_GT(records->nonZeroRadarGenerations, 10) << "the walker was seen";
}

TEST_F(RadarDataTest, TrackingFollowsTheCentreOfMass) {
    RadarProcessed& p = radar->radarProcessed;
    p.azimuthBinCount = p.elevationBinCount = 12;
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> cells;
        // The normalised centre is the weighted mean column and row over 11. For the two cells
        // that is (1 * 0 + 3 * 11) / 4 = 8.25, and 8.25 / 11 = 0.75. Without enough depth to
        // weigh, the point falls back to the middle of the grid.
        float x, y;
    } cases[] = {
        {"nobody", {}, 0.5f, 0.5f},
        {"below the threshold", {{5, 0.01f}, {40, 0.005f}}, 0.5f, 0.5f},
        {"single lit cell", {{3 + 5 * 12, 7.0f}}, 3.0f / 11.0f, 5.0f / 11.0f},
        {"two cells", {{0, 1.0f}, {11 + 11 * 12, 3.0f}}, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No new frame replaces the depths between cases, so the cells lit by the last one have to
        // be cleared.
        std::fill(p.depth.begin(), p.depth.end(), 0.0f);
        for (auto [cell, v] : c.cells) p.depth[cell] = v;
        radar->Update();
        EXPECT_FLOAT_EQ(radar->tracking.x, c.x);
        EXPECT_FLOAT_EQ(radar->tracking.y, c.y);
    }
}

TEST_F(RadarDataTest, SmoothingFactorIsClampedToTheUnitRange) {
    RadarProcessed& p = radar->radarProcessed;
    p.azimuthBinCount = p.elevationBinCount = 12;
    p.depth[3 + 5 * 12] = 7.0f;
    struct Case {
        float alpha;
        float x;
    } cases[] = {{2.0f, 3.0f / 11.0f}, {-1.0f, 0.0f}, {0.5f, 1.5f / 11.0f}};
    // The raw point is at 3 / 11. A factor of 2 acts as 1 and lands on it, -1 acts as 0 and stays
    // at the start, and 0.5 goes halfway.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        radar->continuousTrackingSmoothingAlpha = c.alpha;
        // Starting from zero makes the result of one update simply the factor times the raw point.
        radar->temporalSmoothTracking = Vector2(0.0f, 0.0f);
        radar->Update();
        EXPECT_FLOAT_EQ(radar->temporalSmoothTracking.x, c.x);
    }
}

TEST_F(RadarDataTest, FixedStepSmoothsWithTheRadiusTwoWindowAndLagBlends) {
    // 12 * 0.205 = 2.46, which gives a radius of 2.
    EXPECT_EQ(RadarData::SpatialWindowRadius(12, 0.205f), 2);
    // A package's extremes stay a radius the mean can take: none, or the whole grid.
    for (float w : {-1.0f, -3e38f}) EXPECT_EQ(RadarData::SpatialWindowRadius(12, w), 0) << w;
    // Converting a float such as 3e38 to int has no defined result in C++, so the limit must act
    // before any such conversion.
    for (float w : {2.0f, 1e9f, 3e38f}) EXPECT_EQ(RadarData::SpatialWindowRadius(12, w), 12) << w;
    // Without mirroring, a.depth can be compared with the output cell by cell.
    radar->invertDataYAxis = false;
    FrameArrays a = test::Filled(144, 1.0f, 0.0f, 0.0f);
    std::iota(a.depth.begin(), a.depth.end(), 0.0f);
    // Scatters the values over 0 to 18 (0, 7, 14, 2, ...), so that neighbouring cells differ and
    // the window has something to average.
    for (float& d : a.depth) d = std::fmod(d * 7.0f, 19.0f);
    radar->UpdateData(FrameJson(12, 12, a));

    radar->useFastSpatial = false;
    radar->FixedUpdate();
    std::vector<float> expected(144);
    // The radar runs on its defaults while the radius and both range values are written out here,
    // so a change to those defaults must be made here as well.
    ExactSpatialRangeMean::SpatialRangeMeanFlat(a.depth, expected, 12, 12, 2, 2, 0.456f, 0.701f);
    const RadarProcessed& p = radar->radarProcessed;
    for (int i = 0; i < 144; ++i) {
        ASSERT_EQ(p.fastSpatialOutput[i], expected[i]) << i;
        // From zero the map rises with the attack factor.
        ASSERT_FLOAT_EQ(p.postSpatialAlpha[i], 0.008f * expected[i]) << i;
    }
    EXPECT_EQ(p.depthSpatialSmoothed, &p.postSpatialAlpha);
    const Vector2 spacial = RadarData::NormalizedCenterOfMass(p.postSpatialAlpha, 12, 12);
    EXPECT_EQ(radar->spacialSmoothTracking.x, spacial.x);
    // The smoothed point takes one step from zero with a weight of 0.05.
    EXPECT_FLOAT_EQ(radar->temporalSpacialSmoothTracking.y, 0.05f * spacial.y);
}

TEST_F(RadarDataTest, DefaultFastStepQuantisesToTheScaleRange) {
    // 7.3 quantised to 256 levels of [0, scale]: a level that reads back as a different value for each
    // scale (of [0, 255] it would read 7 exactly).
    FrameArrays a = test::Filled(144, 1.0f, 7.3f, 0.0f);
    radar->UpdateData(FrameJson(12, 12, a));
    ASSERT_TRUE(radar->useFastSpatial) << "the fast method is the default";
    for (float scale : {50.0f, 10.0f, 19.0f}) {
        // No new frame is needed: each fixed step smooths the same depths again with the scale set
        // at that moment.
        radar->fastSpatialScale = scale;
        radar->FixedUpdate();
        ByteStackedHistogram q(0.0f, scale);
        const float level = q.ByteToFloat(q.FloatToByte(7.3f));
        // Makes sure the comparison can fail: if the level were 7.3 itself, an output that was
        // never quantised would pass. As the map is uniform, averaging does not move the level.
        ASSERT_NE(level, 7.3f);
        for (int i = 0; i < 144; ++i)
            ASSERT_FLOAT_EQ(radar->radarProcessed.fastSpatialOutput[i], level) << scale;
    }
}

TEST_F(RadarDataTest, VerticalArraysAreBuiltBeforeTheFrameIsMirrored) {
    radar->invertDataXAxis = true;
    radar->invertDataYAxis = true;
    FrameArrays a = test::Filled(144, 1.0f, 0.0f, 32.0f);
    a.velocity[3 + 2 * 12] = 22.0f;  // column 3 as sent: corrected -10
    radar->UpdateData(FrameJson(12, 12, a));
    const RadarProcessed& p = radar->radarProcessed;
    // Column 3 of row 2 is mirrored to column 11 - 3 = 8 of row 11 - 2 = 9.
    EXPECT_EQ(p.velocityCorrected[8 + 9 * 12], -10.0f) << "the corrected velocity is mirrored";
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(p.velocityVertical[3 + y * 12], -10.0f) << "built from the frame as sent";
        EXPECT_EQ(p.velocityVertical[8 + y * 12], 0.0f);
    }
    // The depth column comes from the smoothed map of earlier, already mirrored frames.
    radar->radarProcessed.postSpatialAlpha[5 + 7 * 12] = 4.0f;
    // No fixed step runs in between, so the build sees the 4 just written. It stays in column 5;
    // mirrored, it would be in column 6.
    radar->UpdateData(FrameJson(12, 12, a));
    for (int y = 0; y < 12; ++y) EXPECT_EQ(p.depthVertical[5 + y * 12], 4.0f);
}

TEST(LagBlendArrays, AttackUpwardsDecayDownwardsAndMismatchChangesNothing) {
    std::vector<float> a = {0.0f, 10.0f, 5.0f};
    // Rising from 0 to 10 by 0.1 gives 1, falling from 10 to 0 by 0.5 gives 5, and an equal value
    // stays.
    RadarData::LagBlendArrays(a, {10.0f, 0.0f, 5.0f}, 0.1f, 0.5f);
    EXPECT_EQ(a, (std::vector<float>{1.0f, 5.0f, 5.0f}));

    LogCapture log;
    RadarData::LagBlendArrays(a, {1.0f, 2.0f}, 0.1f, 0.5f);
    EXPECT_EQ(a, (std::vector<float>{1.0f, 5.0f, 5.0f}));
    EXPECT_TRUE(log.Contains("Mismatched inputs in LagBlendArrays! - 3 vs. 2"));
}

// Weights outside [0, 1] (from a package) would overshoot further every frame, to infinity and NaN;
// they blend as the nearest of 0 and 1.
TEST(LagBlendArrays, WeightsOutsideZeroToOneActAsTheNearestEnd) {
    struct Case {
        float attack, decay;
        std::vector<float> after;
    };
    const Case cases[] = {
        {3e38f, 3e38f, {10.0f, 0.0f}},
        {-1.0f, -3e38f, {0.0f, 10.0f}},
        {1e9f, -1.0f, {10.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << " " << c.decay);
        std::vector<float> a = {0.0f, 10.0f};
        // A weight acting as 1 arrives in the first round and one acting as 0 never moves, so the
        // other rounds only serve to expose growing overshoot.
        for (int frame = 0; frame < 100; ++frame)
            RadarData::LagBlendArrays(a, {10.0f, 0.0f}, c.attack, c.decay);
        EXPECT_EQ(a, c.after);
    }
}

TEST_F(RadarDataTest, ExtremesAndColourArrays) {
    const std::vector<float> values = {-3.0f, 2.0f, 9.0f, -7.0f};
    // Just the first two values are looked at; the 9 and the -7 behind them do not count.
    EXPECT_EQ(radar->findMaxValue(1, 2, values), 2.0f);
    EXPECT_EQ(radar->findMinValue(1, 2, values), -3.0f);
    // The search for the maximum starts at 0, so values that are all negative give 0 and not -1.
    EXPECT_EQ(radar->findMaxValue(2, 2, std::vector<float>{-1.0f, -2.0f}), 0.0f);

    radar->radarProcessed.depth[0] = 9.5f;
    radar->radarProcessed.depth[1] = 40.0f;
    // The colours run from depth 0 to 19. 9.5 is halfway, so blue is 10 + 5 = 15; 40 is beyond the
    // end and takes the second colour whole, and an empty cell takes the first.
    const auto colours = radar->getDepthColorArray(Color32(255, 0, 10, 255), Color32(0, 255, 20, 255));
    ASSERT_EQ(colours.size(), radar->radarProcessed.depth.size());
    EXPECT_EQ(colours[0].r, 127);  // 255 - 127.5 truncated
    EXPECT_EQ(colours[0].g, 127);
    EXPECT_EQ(colours[0].b, 15);
    EXPECT_EQ(colours[1].g, 255);
    EXPECT_EQ(colours[2].r, 255);
}

}  // namespace
}  // namespace ambient
