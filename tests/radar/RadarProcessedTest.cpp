/*
 * Checks how a single radar record takes in a frame and derives further arrays from it. CopyFrom
 * validates the frame, sizes the arrays and sets the grid that mirroring and the vertical builds
 * work on. Velocity has to be corrected before its vertical array is built. Arrays grow to the
 * largest grid seen and keep that size, which the records of a runtime share, so a cell index is
 * only meaningful within the current grid.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/scene/Runtime.h"
#include "radar/RadarProcessed.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

class RadarProcessedTest : public ::testing::Test {
protected:
    Runtime runtime;  // the largest grid seen is the runtime's: each test starts at 144

    static RadarSource Frame(int width, int height, float fill = 1.0f) {
        RadarSource s;
        s.azimuthBinCount = width;
        s.elevationBinCount = height;
        s.binSize = 30.0f;
        const size_t n = static_cast<size_t>(width * height);
        s.energy.assign(n, fill);
        s.depth.assign(n, fill);
        // Corrected by the offset of 32, this becomes the fill value again.
        s.velocity.assign(n, 32.0f + fill);
        return s;
    }
};

TEST_F(RadarProcessedTest, VelocityCorrectionRemovesTheOffsetAboveTheNoReadingThreshold) {
    RadarProcessed p;
    // The threshold lies between 1e-13 and 1e-11. Anything below it, negative values included,
    // counts as no reading and becomes 0 instead of a false -32.
    const std::vector<float> raw = {0.0f, 1e-13f, -5.0f, 32.0f, 40.0f, 1e-11f, 20.0f};
    const std::vector<float> expected = {0.0f, 0.0f, 0.0f, 0.0f, 8.0f, 1e-11f - 32.0f, -12.0f};
    std::vector<float> velocity(144, 0.0f);
    std::copy(raw.begin(), raw.end(), velocity.begin());
    p.processVelocity(velocity);
    for (size_t i = 0; i < raw.size(); ++i) EXPECT_FLOAT_EQ(p.velocityCorrected[i], expected[i]) << raw[i];
}

TEST_F(RadarProcessedTest, GrowingGridLogsAndReplacesEveryArrayWhichNeverShrinks) {
    RadarProcessed p;
    ASSERT_TRUE(p.CopyFrom(Frame(12, 12)));
    EXPECT_EQ(p.depthSpatialSmoothed, &p.postSpatialAlpha);
    // A mark in the smoothed map, to show below that growing clears it.
    p.postSpatialAlpha[5] = 3.0f;

    LogCapture log;
    ASSERT_TRUE(p.CopyFrom(Frame(12, 14)));
    EXPECT_TRUE(log.Contains("Radar frame length changed, old length = 144, new length = 168"));
    int reallocated = 0;
    p.ForEachArray([&](std::string_view name, std::vector<float>& a) {
        EXPECT_EQ(a.size(), 168u) << name;
        EXPECT_TRUE(log.Contains("Reallocate " + std::string(name) + " arrays, old length = 144")) << name;
        ++reallocated;
    });
    EXPECT_EQ(reallocated, RadarProcessed::ARRAY_COUNT);
    EXPECT_EQ(RadarProcessed::radarFrameSize, 168);
    {
        // The size seen belongs to the current runtime: it reads 144 while this one lives, and the
        // first runtime's 168 is back after the block.
        Runtime other;
        EXPECT_EQ(RadarProcessed::radarFrameSize, 144) << "another runtime has seen no grid yet";
    }
    EXPECT_EQ(p.postSpatialAlpha[5], 0.0f);  // the smoothing restarts
    EXPECT_EQ(p.depthSpatialSmoothed, &p.postSpatialAlpha);

    log.lines.clear();
    // The smaller grid fills 144 of the 168 cells, so readers must go by the bin counts and not by
    // the array size.
    ASSERT_TRUE(p.CopyFrom(Frame(12, 12, 2.0f)));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(p.energy.size(), 168u);
    EXPECT_EQ(p.energy[150], 1.0f);  // the tail keeps the larger frame's values

    RadarProcessed later;  // a new record starts at the largest size seen
    EXPECT_EQ(later.energy.size(), 168u);
    EXPECT_EQ(later.depthSpatialSmoothed, nullptr);
}

TEST_F(RadarProcessedTest, BadFramesThrowBeforeAnythingChanges) {
    RadarProcessed p;
    ASSERT_TRUE(p.CopyFrom(Frame(12, 12, 4.0f)));

    RadarSource tooLong = Frame(12, 12, 9.0f);
    // Only the last array is one value too long. Energy and depth would fit, so the unchanged 4
    // below proves that all lengths are checked before the first copy.
    tooLong.velocity.resize(145, 9.0f);
    EXPECT_THROW(p.CopyFrom(tooLong), RadarFrameError);
    EXPECT_EQ(p.energy[0], 4.0f);
    EXPECT_EQ(p.velocity[0], 36.0f);
    RadarProcessed fresh;
    RadarSource missing = Frame(12, 12, 9.0f);
    missing.depth.clear();
    EXPECT_THROW(fresh.CopyFrom(missing), RadarFrameError);
    EXPECT_EQ(fresh.energy[0], 0.0f);

    LogCapture log;
    // The sides have to be checked singly: -12 * -12 is a plausible 144, and 100000 * 100000 does
    // not fit a 32-bit int.
    for (auto [w, h] : {std::pair{1, 12}, {12, 1}, {0, 0}, {-12, -12}, {100000, 100000}}) {
        RadarSource odd = Frame(2, 2, 9.0f);
        odd.azimuthBinCount = w;
        odd.elevationBinCount = h;
        EXPECT_FALSE(p.CopyFrom(odd)) << w << "x" << h;
    }
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_EQ(p.azimuthBinCount, 12);
    EXPECT_EQ(p.energy[0], 4.0f);

    RadarSource shorter = Frame(12, 12, 9.0f);
    // Too few values are accepted, unlike too many: the first 10 cells are replaced and the rest
    // keep the last frame's 4.
    shorter.energy.resize(10);
    ASSERT_TRUE(p.CopyFrom(shorter));
    EXPECT_EQ(p.energy[9], 9.0f);
    EXPECT_EQ(p.energy[10], 4.0f);
}

TEST_F(RadarProcessedTest, VerticalArraysTakeColumnExtremesWithCopiedEdgeColumns) {
    RadarProcessed p;
    RadarSource s = Frame(4, 3, 0.0f);
    // velocity with offset: column 2 has -6 and -2 corrected, column 1 has +5
    s.velocity = {0, 37, 26, 0, /**/ 0, 0, 30, 0, /**/ 20, 0, 0, 0};
    ASSERT_TRUE(p.CopyFrom(s));
    p.processVelocity(p.velocity);
    // The edge columns hold 3 and 9, more than their neighbours' 2 and 5, so a build that kept the
    // edges' own values would fail.
    std::vector<float> smoothed = {1, 2, 0, 9, /**/ 3, -1, 0, 0, /**/ 0, 0, 5, 0};
    std::copy(smoothed.begin(), smoothed.end(), p.postSpatialAlpha.begin());
    p.buildDepthVertical();
    p.buildVelocityVertical();
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(p.depthVertical[0 + 4 * y], 2.0f);  // column 1 copied over column 0
        EXPECT_EQ(p.depthVertical[1 + 4 * y], 2.0f);
        EXPECT_EQ(p.depthVertical[2 + 4 * y], 5.0f);
        EXPECT_EQ(p.depthVertical[3 + 4 * y], 5.0f);  // column 2 copied over column 3
        // Velocity takes the lowest value of a column. Column 1 has +5 and zeros, which gives 0,
        // and that replaces the edge's own 20 - 32 = -12.
        EXPECT_EQ(p.velocityVertical[0 + 4 * y], 0.0f);
        EXPECT_EQ(p.velocityVertical[2 + 4 * y], -6.0f);
        EXPECT_EQ(p.velocityVertical[3 + 4 * y], -6.0f);
    }
}

TEST_F(RadarProcessedTest, InversionMirrorsTheGridRowsAndColumns) {
    RadarProcessed p;
    RadarSource s = Frame(3, 2);
    std::iota(s.depth.begin(), s.depth.end(), 1.0f);  // rows {1 2 3} {4 5 6}
    ASSERT_TRUE(p.CopyFrom(s));
    p.InvertAxes(false, true);
    EXPECT_EQ(std::vector<float>(p.depth.begin(), p.depth.begin() + 6),
              (std::vector<float>{4, 5, 6, 1, 2, 3}));
    // Works on the rows already swapped above, so the result is the grid mirrored both ways.
    p.InvertAxes(true, false);
    EXPECT_EQ(std::vector<float>(p.depth.begin(), p.depth.begin() + 6),
              (std::vector<float>{6, 5, 4, 3, 2, 1}));
}

}  // namespace
}  // namespace ambient
