/*
 * Checks the range mean, which is the mean of those values in a window whose ranks lie between two
 * cuts, in its exact and its quantised form. MapReference computes it slowly from a sorted map,
 * and the exact method has to match that bit for bit. The fast method works on 256 levels of a set
 * range, so it is held to the exact one within a level, and its two internal routes are held to
 * each other exactly. GRID_CASES supplies the same window shapes to these comparisons, and the
 * remaining tests pin cuts, quantisation and large grids with worked numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "radar/ByteStackedHistogram.h"
#include "radar/CachedSpatialRangeMean.h"
#include "radar/ExactSpatialRangeMean.h"
#include "radar/RadarData.h"
#include "radar/RadarSource.h"
#include "radar/RangeMean.h"
#include "radar/sim/RadarScenario.h"
#include "radar/sim/RadarSimulator.h"

namespace ambient {
namespace {

// The exact method as first written: a sorted map of value counts per window.
std::vector<float> MapReference(const std::vector<float>& in, int h, int w, int xRange, int yRange,
                                float lowCut, float highCut) {
    const RangeMeanCuts cuts = RangeMeanCuts::Prepare(lowCut, highCut);
    // A negative radius counts as zero, so the window is still the cell itself; GRID_CASES has
    // such a case.
    const int xR = std::max(xRange, 0), yR = std::max(yRange, 0);
    std::vector<float> out(in.size(), -1.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::map<float, int> window;
            int n = 0;
            for (int wy = std::max(y - yR, 0); wy <= std::min(y + yR, h - 1); ++wy)
                for (int wx = std::max(x - xR, 0); wx <= std::min(x + xR, w - 1); ++wx, ++n)
                    ++window[in[wx + wy * w]];
            // The cuts are fractions, and multiplying by the number of cells really visited turns
            // them into ranks. With radius 2 a corner window has 9 cells, not 25, so a low cut of
            // 0.456 becomes rank 4.104 there.
            const float fn = static_cast<float>(n);
            out[x + y * w] = RadarData::ComputeRangeMeanUtility(window, cuts.low * fn, cuts.high * fn);
        }
    return out;
}

// About 40 % of the cells are zero, so windows mix a long run of equal values with scattered ones.
// With integers set the rest is floored too, which adds further ties.
std::vector<float> RandomGrid(std::mt19937& rng, int cells, float top, bool integers) {
    std::uniform_real_distribution<float> value(0.0f, top);
    std::bernoulli_distribution empty(0.4);
    std::vector<float> grid(static_cast<size_t>(cells));
    for (float& v : grid) v = empty(rng) ? 0.0f : (integers ? std::floor(value(rng)) : value(rng));
    return grid;
}

TEST(RangeMean, WorkedExampleOfTenValues) {
    std::map<float, int> values;
    for (int v = 1; v <= 10; ++v) values[static_cast<float>(v)] = 1;
    // Each value fills one unit of rank, so 5 covers ranks 4 to 5. The band from 4.56 to 7.01
    // takes 0.44 of the 5, all of 6 and 7, and 0.01 of the 8: 2.2 + 6 + 7 + 0.08 = 15.28, over a
    // weight of 2.45.
    EXPECT_NEAR(RadarData::ComputeRangeMeanUtility(values, 4.56f, 7.01f), 15.28f / 2.45f, 1e-5f);
    EXPECT_NEAR(RadarData::ComputeRangeMeanUtility(values, 4.56f, 7.01f), 6.2367f, 1e-4f);

    // Levels 0..9 of [0, 255] are the values 0..9 on the fast side; the same walk over the fine counts.
    ByteStackedHistogram h(0.0f, 255.0f);
    for (int v = 1; v <= 10; ++v) h.InsertFloat(static_cast<float>(v));
    // The histogram takes its cuts as fractions of its total: 0.456 of 10 values is the rank 4.56
    // used above.
    EXPECT_NEAR(h.ComputeRangeMean(0.456f, 0.701f), 6.2367f, 1e-4f);
}

TEST(RangeMean, CutsStayApartSoDroppedRanksStillGiveAValue) {
    // When the cuts cross, the low one stands and the high one is lifted to 0.0001 above it. At
    // the top end the low cut is held at 0.9999, so the same gap fits below 1. A band of zero
    // width would have no weight to divide by.
    const RangeMeanCuts crossed = RangeMeanCuts::Prepare(0.8f, 0.2f);
    EXPECT_FLOAT_EQ(crossed.high, 0.8001f);
    const RangeMeanCuts top = RangeMeanCuts::Prepare(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(top.low, 0.9999f);
    EXPECT_FLOAT_EQ(top.high, 1.0f);

    std::vector<float> in = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<float> out(9);
    // Equal cuts of 0.5 become 0.5 and 0.5001. Over nine values that is the band from rank 4.5 to
    // 4.5009, which lies wholly inside the fifth value.
    ExactSpatialRangeMean::SpatialRangeMeanFlat(in, out, 3, 3, 1, 1, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(out[4], 5.0f);  // the median rank alone
}

TEST(ByteStackedHistogram, QuantisesIntoTheRangeAndKeepsCoarseCountsConsistent) {
    ByteStackedHistogram h(0.0f, 50.0f);
    struct Case {
        float in;
        int level;
    } cases[] = {{0.0f, 0}, {-3.0f, 0}, {50.0f, 255}, {80.0f, 255}, {25.0f, 128}, {0.09f, 0}, {0.1f, 1}};
    // A level is the nearest step of 50 / 255. 25 scales to 127.5 and rounds up to 128, 0.09
    // scales to 0.459 and gives 0, and 0.1 scales to 0.51 and gives 1. Input outside the range
    // lands on the end levels.
    for (const Case& c : cases) EXPECT_EQ(h.FloatToByte(c.in), c.level) << c.in;
    EXPECT_FLOAT_EQ(h.ByteToFloat(255), 50.0f);

    ByteStackedHistogram a(0.0f, 255.0f), b(0.0f, 255.0f);
    for (int v : {3, 17, 17, 200}) a.InsertFloat(static_cast<float>(v));
    // Adding a three times gives 12 entries, and removing one 17 leaves 11. Level 17 then holds 2
    // × 3 - 1 = 5. A coarse count covers 16 levels, so 17 falls in coarse 1 and 200 in coarse 12,
    // and a removal must lower both tables.
    b.AddPacked(a, 3);
    b.RemoveFloat(17.0f);
    EXPECT_EQ(b.total, 11);
    EXPECT_EQ(b.fine[17], 5);
    EXPECT_EQ(b.coarse[1], 5);
    EXPECT_EQ(b.coarse[12], 3);
}

// Grid size in cells, window radius along each axis, and the two cuts as fractions of the window's
// count.
struct GridCase {
    int height, width, xRange, yRange;
    float lowCut, highCut;
};

// Besides ordinary windows these cover radius zero, a single column, a window larger than the
// grid, a negative radius and equal cuts.
const GridCase GRID_CASES[] = {
    {12, 12, 2, 2, 0.456f, 0.701f}, {12, 12, 0, 0, 0.456f, 0.701f}, {12, 14, 3, 1, 0.2f, 0.9f},
    {5, 1, 2, 2, 0.456f, 0.701f},   {3, 4, 7, 7, 0.0f, 1.0f},       {12, 12, -1, 2, 0.1f, 0.1f},
    {16, 20, 4, 4, 0.456f, 0.701f},
};

TEST(ExactSpatialRangeMean, MatchesTheSortedMapMethodBitForBit) {
    std::mt19937 rng(7);
    for (bool portable : {false, true}) {
        // The switch is static and outlives this test, which is why it is set back at the end.
        ExactSpatialRangeMean::UsePortableCode(portable);
        for (const GridCase& c : GRID_CASES) {
            for (bool integers : {true, false}) {  // integer depth bins make long runs of equal values
                SCOPED_TRACE(testing::Message()
                             << c.height << "x" << c.width << " r" << c.xRange << "," << c.yRange);
                const auto in = RandomGrid(rng, c.height * c.width, 19.0f, integers);
                std::vector<float> out(in.size(), -1.0f);
                ExactSpatialRangeMean::SpatialRangeMeanFlat(in, out, c.height, c.width, c.xRange, c.yRange,
                                                            c.lowCut, c.highCut);
                const auto expected =
                    MapReference(in, c.height, c.width, c.xRange, c.yRange, c.lowCut, c.highCut);
                // ASSERT_EQ allows floats no tolerance: a change in the order of summation that
                // shifts even the last bit fails here.
                for (size_t i = 0; i < in.size(); ++i)
                    ASSERT_EQ(out[i], expected[i]) << "cell " << i << " portable " << portable;
            }
        }
    }
    ExactSpatialRangeMean::UsePortableCode(false);
}

TEST(CachedSpatialRangeMean, AgreesWithTheExactMethodWithinOneQuantisationLevel) {
    std::mt19937 rng(11);
    CachedSpatialRangeMean fast;  // one instance across sizes: its column list must follow the width
    fast.SetRange(0.0f, 50.0f);
    // Rounding to the nearest level moves a value by at most half a level, about 0.098, and moves
    // the mean of a rank band by no more than that. A full level, about 0.196, therefore leaves
    // room for float error.
    const float level = 50.0f / 255.0f;
    for (const GridCase& c : GRID_CASES) {
        // Several fresh grids of one size pass through the same instance, so counts left over from
        // the round before would show up as wrong means.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message()
                         << c.height << "x" << c.width << " r" << c.xRange << "," << c.yRange);
            const auto in = RandomGrid(rng, c.height * c.width, 50.0f, false);
            std::vector<float> exact(in.size()), quick(in.size());
            ExactSpatialRangeMean::SpatialRangeMeanFlat(in, exact, c.height, c.width, c.xRange, c.yRange,
                                                        c.lowCut, c.highCut);
            fast.SpatialRangeMeanFlat(in, quick, c.height, c.width, c.xRange, c.yRange, c.lowCut, c.highCut);
            for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(quick[i], exact[i], level) << "cell " << i;
        }
    }
}

// The sorting route of the fast method against its sliding histograms, bit for bit.
void ExpectSameAsHistograms(CachedSpatialRangeMean& fast, const std::vector<float>& in, const GridCase& c) {
    // The two outputs start from different fill values, so a cell that neither route writes fails
    // the comparison instead of matching by chance.
    std::vector<float> quick(in.size(), -1.0f), histograms(in.size(), -2.0f);
    fast.SpatialRangeMeanFlat(in, quick, c.height, c.width, c.xRange, c.yRange, c.lowCut, c.highCut);
    fast.SpatialRangeMeanHistogram(in, histograms, c.height, c.width, c.xRange, c.yRange, c.lowCut,
                                   c.highCut);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(quick[i], histograms[i]) << "cell " << i;
}

TEST(CachedSpatialRangeMean, EqualsTheHistogramMethodBitForBit) {
    std::mt19937 rng(5);
    CachedSpatialRangeMean fast;
    struct Range {
        float bottom, top;
    } ranges[] = {{0, 50}, {0, 19}, {-3, 7}, {0, 255}, {2, 2}, {50, 0}, {0, 1e-30f}};
    // The list includes an empty range, a reversed one and one of 1e-30. No particular result is
    // asked for there, only that both routes give the same one.
    for (const Range& r : ranges) {
        fast.SetRange(r.bottom, r.top);
        for (const GridCase& c : GRID_CASES)
            for (bool integers : {true, false}) {
                SCOPED_TRACE(testing::Message() << "range " << r.bottom << ".." << r.top << " " << c.height
                                                << "x" << c.width << " r" << c.xRange << "," << c.yRange);
                auto in = RandomGrid(rng, c.height * c.width, 60.0f, integers);
                in[0] = -5.0f;  // below the range
                // NaN compares false with every number, so its place after a clamp or a sort
                // depends on how the comparisons are written. Both routes have to put it on the
                // same level.
                in[in.size() - 1] = NAN;
                ExpectSameAsHistograms(fast, in, c);
            }
    }
    // The simulator's walk, as the radar owner smooths it: 12 × 12, radius 2, range [0, 50].
    fast.SetRange(0, 50);
    RadarSimulator simulator(3);
    RadarSource frame;
    const auto walk = RadarScenario::FromName("walk");
    ASSERT_TRUE(walk);
    for (int i = 0; i < 300; ++i) {
        simulator.Render(*walk, i * 0.1, frame);
        ExpectSameAsHistograms(fast, frame.depth, {12, 12, 2, 2, 0.456f, 0.701f});
    }
}

TEST(ExactSpatialRangeMean, LargeGridsRankByTheirOwnRangeInBoundedMemory) {
    // 128 × 128 with radius 26 would sort 2,809 values for each of 16,384 cells. 12 × 79 with radius 16
    // fits the slots, but sorting its 396-value windows costs each fixed step some twenty times the
    // comparisons of the largest window over a radar grid (a host frame took seconds in a checked build).
    const int h = 128, w = 128, r = 26;
    EXPECT_FALSE(ExactSpatialRangeMean::SortsWindows(h, w, r, r));
    EXPECT_FALSE(ExactSpatialRangeMean::SortsWindows(12, 79, 16, 16));
    EXPECT_TRUE(ExactSpatialRangeMean::SortsWindows(12, 12, 11, 11));  // any window of a radar grid
    std::mt19937 rng(9);
    const auto in = RandomGrid(rng, h * w, 19.0f, false);
    std::vector<float> out(in.size(), -1.0f);
    ExactSpatialRangeMean::SpatialRangeMeanFlat(in, out, h, w, r, r, 0.456f, 0.701f);
    // With so many zeros the grid's minimum is 0, so one level of its own range is top / 255,
    // about 0.075 for a top near 19. That is the tolerance below.
    const float top = *std::max_element(in.begin(), in.end());
    // Quantised to 256 levels of the grid's own range; a few cells against the sorted-map reference.
    for (int cell : {0, 127, 5000, 8256, 16383}) {
        // Cell 8256 is 64 × 128 + 64, in the middle with a full window. Cells 0, 127 and 16383 are
        // corners, where the window is clipped to 27 × 27.
        const int x = cell % w, y = cell / w;
        std::map<float, int> window;
        int n = 0;
        for (int wy = std::max(y - r, 0); wy <= std::min(y + r, h - 1); ++wy)
            for (int wx = std::max(x - r, 0); wx <= std::min(x + r, w - 1); ++wx, ++n)
                ++window[in[wx + wy * w]];
        const RangeMeanCuts cuts = RangeMeanCuts::Prepare(0.456f, 0.701f);
        const float expected = RadarData::ComputeRangeMeanUtility(window, cuts.low * n, cuts.high * n);
        EXPECT_NEAR(out[static_cast<size_t>(cell)], expected, top / 255) << cell;
    }
    std::vector<float> flat(16 * 4096, 3.5f);  // one value: level 0 is that value exactly
    std::vector<float> flatOut(flat.size());
    // Minimum and maximum are equal here, so the range has no width to divide by. The window of
    // cell 1234 spans all 16 rows and 1,641 columns.
    ExactSpatialRangeMean::SpatialRangeMeanFlat(flat, flatOut, 16, 4096, 820, 820, 0.456f, 0.701f);
    EXPECT_EQ(flatOut[1234], 3.5f);
}

TEST(CachedSpatialRangeMean, RadiusZeroGivesEachCellQuantisedAndClampedToTheRange) {
    CachedSpatialRangeMean fast;
    fast.SetRange(0.0f, 50.0f);
    const std::vector<float> in = {0.0f, 10.0f, 49.9f, 75.0f, -5.0f, 25.0f};
    std::vector<float> out(in.size());
    fast.SpatialRangeMeanFlat(in, out, 2, 3, 0, 0, 0.456f, 0.701f);
    ByteStackedHistogram q(0.0f, 50.0f);
    // A window of one value returns that value's level whatever the cuts are. 25 comes back as 128
    // × 50 / 255, about 25.098, because the level and not the input is averaged.
    for (size_t i = 0; i < in.size(); ++i) EXPECT_FLOAT_EQ(out[i], q.ByteToFloat(q.FloatToByte(in[i]))) << i;
    EXPECT_FLOAT_EQ(out[3], 50.0f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
}

TEST(CachedSpatialRangeMean, UniformWindowYieldsItsValue) {
    CachedSpatialRangeMean fast;
    fast.SetRange(0.0f, 50.0f);
    const std::vector<float> in(144, 7.0f);
    std::vector<float> quick(144), exact(144);
    fast.SpatialRangeMeanFlat(in, quick, 12, 12, 2, 2, 0.456f, 0.701f);
    ExactSpatialRangeMean::SpatialRangeMeanFlat(in, exact, 12, 12, 2, 2, 0.456f, 0.701f);
    ByteStackedHistogram q(0.0f, 50.0f);
    for (int i = 0; i < 144; ++i) {
        ASSERT_FLOAT_EQ(exact[i], 7.0f);
        // 7 scales to 35.7 and rounds to level 36, so the fast method gives about 7.059 where the
        // exact one keeps 7.
        ASSERT_FLOAT_EQ(quick[i], q.ByteToFloat(q.FloatToByte(7.0f)));
    }
}

}  // namespace
}  // namespace ambient
