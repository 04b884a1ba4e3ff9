/*
 * Checks how neighbouring fast cells of a velocity grid are grouped into blocks, first by calling
 * VelocityBlockLabeller on small hand-written grids, then through RadarData fed with simulator
 * JSON. The direct test reads three results of one call that must agree: the block list and the
 * two arrays that hold the positive and the negative peaks. The second test sends the same frame
 * twice, so only the switch can explain the different outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"
#include "radar/VelocityBlockLabeller.h"
#include "radar/sim/RadarSimulator.h"

using namespace ambient;

namespace {

struct Cell {
    int x, y;
    float v;
};

struct BlockCase {
    const char* name;
    std::vector<Cell> cells;  // corrected velocities; all others 0
    int blocks;
    int peakX, peakY;  // of the first block
    float peak;
};

// 6 × 5 grid, row-major.
constexpr int W = 6, H = 5;

}  // namespace

TEST(VelocityBlockLabeller, FindsEightConnectedPatchesOfFastCellsWithTheirPeaks) {
    const BlockCase cases[] = {
        {"square of four", {{1, 1, 5}, {2, 1, 6}, {1, 2, 4}, {2, 2, 9}}, 1, 2, 2, 9},
        {"three cells are too few", {{1, 1, 9}, {2, 1, 9}, {3, 1, 9}}, 0, 0, 0, 0},
        {"a diagonal chain connects", {{0, 0, 4}, {1, 1, 4}, {2, 2, -7}, {3, 3, 4}}, 1, 2, 2, -7},
        {"below 4 does not move", {{1, 1, 3.99f}, {2, 1, 9}, {1, 2, 9}, {2, 2, 9}}, 0, 0, 0, 0},
        {"a negative peak", {{3, 0, -4}, {4, 0, -12}, {5, 0, -4}, {4, 1, -5}}, 1, 4, 0, -12},
        {"two blocks",
         {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {1, 1, 8}, {4, 3, 6}, {5, 3, 6}, {4, 4, 6}, {5, 4, 7}},
         2,
         1,
         1,
         8},
    };
    // One labeller serves all the cases, so anything it kept from an earlier grid would show up as
    // a failure in a later one.
    VelocityBlockLabeller labeller;
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The output arrays start at 1, not 0, so the sum below also fails if Label leaves a cell
        // without a peak untouched.
        std::vector<float> v(W * H, 0.0f), positive(W * H, 1.0f), negative(W * H, 1.0f);
        for (const Cell& cell : c.cells) v[static_cast<size_t>(cell.x + cell.y * W)] = cell.v;
        std::vector<RadarVelocityBlock> blocks;
        labeller.Label(v, W, H, blocks, positive, negative);
        ASSERT_EQ(static_cast<int>(blocks.size()), c.blocks);
        float written = 0;
        for (size_t i = 0; i < v.size(); ++i) written += positive[i] + negative[i];
        float peaks = 0;
        for (const RadarVelocityBlock& b : blocks) peaks += std::abs(b.maxVelocity);
        EXPECT_FLOAT_EQ(written, peaks) << "the filtered arrays hold the peaks and nothing else";
        // Without a block there is no first element to read, so the peak checks must be skipped.
        if (c.blocks == 0) continue;
        const RadarVelocityBlock& b = blocks[0];
        EXPECT_EQ(b.col, c.peakX);
        EXPECT_EQ(b.row, c.peakY);
        EXPECT_FLOAT_EQ(b.maxVelocity, c.peak);
        // Dividing by W - 1 puts the last column at 1: a peak in column 2 of 6 gives 2 / 5 = 0.4,
        // and row 2 of 5 gives 2 / 4 = 0.5.
        EXPECT_FLOAT_EQ(b.binFieldVector.x, static_cast<float>(c.peakX) / (W - 1));
        EXPECT_FLOAT_EQ(b.binFieldVector.y, static_cast<float>(c.peakY) / (H - 1));
        // The sign picks the array and the stored value is the magnitude: a peak of -12 is found
        // as 12 in the negative one.
        const auto& target = c.peak > 0 ? positive : negative;
        EXPECT_FLOAT_EQ(target[static_cast<size_t>(c.peakX + c.peakY * W)], std::abs(c.peak));
    }
}

// Through the radar owner: off by default (the list stays empty and the arrays zero), on by switch.
TEST(VelocityBlockLabeller, RunsInTheRadarOwnerOnlyWhenSwitchedOn) {
    RegisterRadarTypes();
    Runtime runtime;
    RadarData* radar = runtime.CreateObject("Radar")->AddComponent<RadarData>();
    radar->invertDataYAxis = false;
    RadarSource frame;
    frame.azimuthBinCount = frame.elevationBinCount = 12;
    frame.binSize = 1;
    frame.energy.assign(144, 0.0f);
    frame.depth.assign(144, 0.0f);
    frame.velocity.assign(144, 0.0f);
    // Raw velocity 32 is standing still; 40 is 8 toward the radar.
    for (int y = 4; y < 6; ++y)
        for (int x = 4; x < 7; ++x) frame.velocity[static_cast<size_t>(x + y * 12)] = 40.0f;
    // Raises one cell of the patch to 45 - 32 = 13, the single peak among neighbours of 8.
    frame.velocity[5 + 5 * 12] = 45.0f;
    std::string json;
    RadarSimulator::WriteJson(frame, json);

    radar->UpdateData(json);
    EXPECT_TRUE(radar->velocityBlocks.empty());
    for (float f : radar->radarProcessed.filteredVelocityPositive) ASSERT_EQ(f, 0.0f);

    radar->labelVelocityBlocks = true;
    radar->UpdateData(json);
    ASSERT_EQ(radar->velocityBlocks.size(), 1u);
    EXPECT_EQ(radar->velocityBlocks[0].col, 5);
    EXPECT_EQ(radar->velocityBlocks[0].row, 5);
    EXPECT_FLOAT_EQ(radar->velocityBlocks[0].maxVelocity, 13.0f);
    // The size counts cells: two rows of three make 6.
    EXPECT_FLOAT_EQ(radar->velocityBlocks[0].blockSize, 6.0f);
    EXPECT_FLOAT_EQ(radar->radarProcessed.filteredVelocityPositive[5 + 5 * 12], 13.0f);
}
