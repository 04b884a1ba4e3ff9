/*
 * Checks three column corrections for vertical maps: a cosine table, an edge table scaled for a
 * smoothing window, and a bowl-shaped resampling. The fixture joins a controllable grid with a log
 * capture; a test fills cells, attaches a filter with that grid as its source and reads the map
 * back. A filter's result stands until the grid's generation changes, so edits made after a read
 * need NextFrame. The table and curve functions are also called directly, without a runtime.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <utility>
#include <vector>

#include "maps/BowlCorrectionImpl1D.h"
#include "maps/DepthCorrectionImpl1D.h"
#include "maps/EdgeCorrectionImpl1D.h"
#include "maps/VerticalBowlCorrectionMap.h"
#include "maps/VerticalDepthCorrectionMap.h"
#include "maps/VerticalEdgeCorrectionMap.h"
#include "tests/maps/MapTestRig.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

class CorrectionMapTest : public maptest::MapRig {
protected:
    int ErrorCount() const {
        int n = 0;
        // The comparison adds 1 for an error line and 0 for other levels, so tests can expect an
        // exact number.
        for (const auto& l : log.lines) n += l.level == LogLevel::Error;
        return n;
    }
    LogCapture log;
};

TEST_F(CorrectionMapTest, CosineWeightsEveryCellByItsColumn) {
    grid->Resize(12, 12, 10.0f);
    auto* cosine = Filter<VerticalDepthCorrectionMap>(grid);
    const auto map = cosine->GetMap();
    for (int y : {0, 7})
        for (int x = 0; x < 12; ++x)
            EXPECT_FLOAT_EQ(map[x + y * 12], 10.0f * DepthCorrectionImpl1D::CorrectionArray[x]) << x;
    EXPECT_EQ(map[0], 0.0f);
    EXPECT_EQ(map[11], 0.0f);
    // 10 × 0.9961947, the cosine of 5 degrees.
    EXPECT_FLOAT_EQ(map[5], 9.961947f);

    auto* custom = Filter<VerticalDepthCorrectionMap>(grid);
    custom->_overrideMap = true;
    // The override array takes the table's place, so each cell becomes 10 × 0.5 = 5, the outer
    // columns included.
    custom->OverrideCorrectionArray.assign(12, 0.5f);
    custom->Start();
    EXPECT_THAT(custom->GetMap(), Each(5.0f));
}

TEST_F(CorrectionMapTest, ColumnsBeyondTheTablesAreLeftUncorrectedWithOneError) {
    // Two columns more than the tables' 12 entries: columns 12 and 13 have no weight and keep the
    // source's 10.
    grid->Resize(14, 2, 10.0f);
    auto* cosine = Filter<VerticalDepthCorrectionMap>(grid);
    auto* edge = Filter<VerticalEdgeCorrectionMap>(grid);
    for (int frame = 0; frame < 3; ++frame) {
        // A new generation on each pass makes both maps recompute, so the count below shows that
        // the error is not repeated per frame.
        grid->NextFrame();
        const auto c = cosine->GetMap();
        const auto e = edge->GetMap();
        EXPECT_EQ(c[12], 10.0f);
        // Column 13 of row 1, the last of the 28 cells.
        EXPECT_EQ(c[13 + 14], 10.0f);
        EXPECT_EQ(e[13], 10.0f);
        EXPECT_EQ(c[0], 0.0f);
    }
    EXPECT_EQ(ErrorCount(), 2) << "one line per map";
    EXPECT_TRUE(log.Contains("VerticalDepthCorrectionMap: the map is 14 columns wide"));
}

TEST(EdgeCorrectionImpl1D, TableIsScaledForTheSmoothingWindow) {
    using E = EdgeCorrectionImpl1D;
    const E::Table& d = E::DEFAULT_TABLE;
    // The divisor starts at half the window, rounded up, and grows by one per entry inward: window
    // 5 gives 5/3, then 5/4, and from entry 2 on nothing changes. Window 14 starts at 14/7 = 2 and
    // window 23 at 23/12. The far end mirrors this, so entry 11 gets the factor of entry 0.
    struct Case {
        int window;
        std::vector<std::pair<int, float>> entries;
    } cases[] = {
        {5, {{0, d[0] * 5.0f / 3.0f}, {1, d[1] * 5.0f / 4.0f}, {11, d[0] * 5.0f / 3.0f}, {2, d[2]}}},
        // A window reaching the middle: entries 5 and 6 are scaled twice over, by 14/12 then 14/13.
        {14, {{5, 0.8884163f}, {6, 0.8884163f}, {0, d[0] * 2.0f}}},
        {23, {{0, d[0] * 23.0f / 12.0f}}},
        {1, {{0, d[0]}, {11, d[11]}}},
    };
    for (const Case& c : cases)
        for (auto [index, value] : c.entries)
            EXPECT_NEAR(E::Adjusted(d, c.window)[static_cast<size_t>(index)], value, 2e-6f)
                << "window " << c.window << " entry " << index;
    for (int window : {24, 25, 40, 1000})  // wider than the table: nothing written outside it
        for (float v : E::Adjusted(d, window)) EXPECT_TRUE(std::isfinite(v)) << window;
}

TEST_F(CorrectionMapTest, EdgeTableIsAdjustedOncePerProcess) {
    auto* first = Filter<VerticalEdgeCorrectionMap>(grid);
    auto* second = Filter<VerticalEdgeCorrectionMap>(grid);
    // The windows must differ, or scaling by the wrong one would go unnoticed.
    second->WindowSize = first->WindowSize + 4;
    first->Start();
    second->Start();
    // Whichever test made the first correction object, the shared table holds its window's scaling
    // of the default table, and a later map with another window did not compound it.
    ASSERT_TRUE(EdgeCorrectionImpl1D::TableAdjusted());
    const auto& table = EdgeCorrectionImpl1D::CorrectionArray;
    EXPECT_EQ(table, EdgeCorrectionImpl1D::Adjusted(EdgeCorrectionImpl1D::DEFAULT_TABLE,
                                                    EdgeCorrectionImpl1D::AdjustedFor()));

    // Row 0 of the source, weighted, in every row.
    grid->Resize(12, 3, 7.0f);
    // Rows 1 and 2 keep 7, so output taken from them would miss the expected 2 × weight.
    for (int x = 0; x < 12; ++x) grid->At(x, 0) = 2.0f;
    const auto map = first->GetMap();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_FLOAT_EQ(map[x + y * 12], 2.0f * table[x]);
}

TEST(BowlCorrectionImpl1D, FastPower) {
    // A negative exponent gives 1, as exponent 0 does, and not a reciprocal: 2 to the -3 is 1
    // here, not 0.125.
    struct Case {
        float base;
        int exponent;
        float result;
    } cases[] = {{2, 0, 1},  {2, 5, 32},  {2, -3, 1},       {3, 1, 3},
                 {-1, 4, 1}, {-2, 3, -8}, {0.5f, 2, 0.25f}, {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BowlCorrectionImpl1D::FastPower(c.base, c.exponent), c.result)
            << c.base << "^" << c.exponent;
}

TEST(BowlCorrectionImpl1D, InverseCurveIsZeroAtTheCentreAndOneAtTheEdges) {
    const BowlCorrectionImpl1D bowl(4, 2, 0.6f, 1.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(bowl._d, 0.4f);
    // The expected values fit 1 - 0.6 (1 - x)^4 - 0.4 (1 - x)^2 for x from 0 to 1, mirrored in
    // sign for negative x. At 0 that is 1 - 0.6 - 0.4, which may leave a rounding residue, hence
    // the absolute tolerance.
    EXPECT_NEAR(bowl.PolynomialTransform(0.0f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(bowl.PolynomialTransform(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(bowl.PolynomialTransform(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(bowl.PolynomialTransform(0.5f), 0.8625f);  // 1 - 0.6 / 16 - 0.4 / 4
    EXPECT_FLOAT_EQ(bowl.PolynomialTransform(-0.5f), -0.8625f);

    const BowlCorrectionImpl1D forward(4, 2, 0.6f, 1.0f, 1.0f, false);
    // 0.1 + 0.0375 = 0.1375, which is 1 minus the inverse curve's 0.8625 at the same input.
    EXPECT_FLOAT_EQ(forward.PolynomialTransform(0.5f), 0.4f * 0.25f + 0.6f * 0.0625f);
}

TEST(BowlCorrectionImpl1D, LinearInterpolation) {
    const std::vector<float> data{0, 10, 20};
    struct Case {
        // Position 1.25 gives 10 + 0.25 × 10 = 12.5. Positions outside the data take the nearest
        // end value, and 2.0 must not need a neighbour at index 3.
        float x, value;
    } cases[] = {{1.25f, 12.5f}, {2.0f, 20.0f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {2.5f, 20.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BowlCorrectionImpl1D::LinearInterpolation(data, c.x, 3), c.value);
}

TEST_F(CorrectionMapTest, BowlResamplesRowZeroAcrossTheWidth) {
    // An identity ramp reads back the sampling positions.
    grid->Resize(12, 4, 99.0f);
    for (int x = 0; x < 12; ++x) grid->At(x, 0) = static_cast<float>(x);
    auto* bowl = Filter<VerticalBowlCorrectionMap>(grid);
    // The positions mirror about the middle, 5.5: 0.0763 + 10.9237 = 11.
    const std::vector<float> positions{0.0f,    0.0763f, 0.3486f,  0.9467f,  2.0869f,  4.0721f,
                                       6.9279f, 8.9131f, 10.0533f, 10.6514f, 10.9237f, 11.0f};
    const auto map = bowl->GetMap();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_NEAR(map[x + y * 12], positions[x], 1e-3f) << x << "," << y;

    // Field edits take effect at the next frame. y = 1 + (x - 1) samples every column where it is.
    bowl->Coefficent = 0.0f;
    bowl->CenterDroop = 1.0f;
    bowl->EdgeHeight = -1.0f;
    bowl->_b = 1;
    // Without a new generation the map computed with the earlier fields would be returned again.
    grid->NextFrame();
    const auto flat = bowl->GetMap();
    for (int x = 0; x < 12; ++x) EXPECT_NEAR(flat[x], static_cast<float>(x), 1e-5f) << x;
}

}  // namespace
}  // namespace ambient
