#include <gmock/gmock.h>

#include "maps/VerticalDepthMap.h"
#include "tests/maps/MapTestRig.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;

class VerticalDepthMapTest : public maptest::MapRig {
protected:
    void SetUp() override {
        MapRig::SetUp();
        vertical = Filter<VerticalDepthMap>(grid);
    }
    // One radar frame: `hits` cells of `value` in each listed column, the rest empty; returns row 0.
    std::vector<float> Frame(std::initializer_list<std::pair<int, float>> columns, int hits = 3) {
        grid->Resize(12, 12);
        for (auto [x, value] : columns)
            for (int y = 0; y < hits; ++y) grid->At(x, y) = value;
        grid->NextFrame();
        return Row(vertical->GetMap(), 0);
    }
    VerticalDepthMap* vertical = nullptr;
};

TEST_F(VerticalDepthMapTest, ColumnShowsAfterMoreThanFourHitsOverTwoFrames) {
    // Two neighbouring columns, so that speck removal leaves them alone.
    EXPECT_EQ(Frame({{3, 6.0f}, {4, 6.0f}})[3], 0.0f) << "3 hits are not enough";
    const auto row = Frame({{3, 6.0f}, {4, 6.0f}});
    EXPECT_EQ(row[3], 6.0f);
    EXPECT_EQ(row[4], 6.0f);
    EXPECT_THAT(Row(vertical->GetMap(), 11), ElementsAreArray(row));

    EXPECT_EQ(Frame({{8, 6.0f}, {9, 6.0f}}, 2)[8], 0.0f);
    EXPECT_EQ(Frame({{8, 6.0f}, {9, 6.0f}}, 2)[8], 0.0f) << "2 + 2 hits are not more than 4";
}

TEST_F(VerticalDepthMapTest, CellsAtZeroOrTheMaximumAreNoHits) {
    grid->maxValue = 19.0f;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame({{3, 19.0f}, {4, 19.0f}}, 12)[3], 0.0f);
}

TEST_F(VerticalDepthMapTest, TheNearestHitOfTheWindowShows) {
    Frame({{3, 8.0f}, {4, 8.2f}});
    grid->Resize(12, 12);
    for (int y = 0; y < 3; ++y) grid->At(3, y) = 7.5f;
    for (int y = 0; y < 3; ++y) grid->At(4, y) = 8.2f;
    grid->At(3, 9) = 5.5f;  // a nearer cell in the second frame
    grid->NextFrame();
    const auto row = Row(vertical->GetMap(), 0);
    // Columns 3 (5.5) and 4 (8.2) differ by more than the merge threshold.
    EXPECT_THAT(std::vector<float>(row.begin() + 2, row.begin() + 6), ElementsAre(0.0f, 5.5f, 8.2f, 0.0f));
}

TEST_F(VerticalDepthMapTest, ShownColumnStaysUntilEightFramesHoldFourHitsOrFewer) {
    Frame({{3, 6.0f}, {4, 6.0f}});
    ASSERT_EQ(Frame({{3, 6.0f}, {4, 6.0f}})[3], 6.0f);
    // Frames 3 to 8 are empty, but the last 8 still hold the 6 hits of frames 1 and 2.
    for (int frame = 3; frame <= 8; ++frame) EXPECT_EQ(Frame({})[3], 6.0f) << "frame " << frame;
    // Frame 9: only frame 2's 3 hits are left in the window.
    EXPECT_EQ(Frame({})[3], 0.0f);
    EXPECT_EQ(vertical->currentFrameIndex, 9);
}

// A window of a billion frames (a typing error in a scene) asked for 72 GB of ring; it is cut to the
// cap with a warning naming the field, once, and the map goes on.
TEST_F(VerticalDepthMapTest, ABillionFrameWindowIsCutWithAWarning) {
    LogCapture log;
    vertical->minFramesToRemove = 1000000000;
    Frame({{3, 6.0f}, {4, 6.0f}});
    EXPECT_EQ(Frame({{3, 6.0f}, {4, 6.0f}})[3], 6.0f);
    EXPECT_EQ(vertical->frames.size(), size_t(VerticalDepthMap::MAX_RING_FRAMES));
    EXPECT_EQ(log.Count("VerticalDepthMap: minFramesToRemove 1000000000 is more than 4096; keeping 4096"),
              1u);
}

TEST_F(VerticalDepthMapTest, HoleIsFilledAndTheRunMerged) {
    // 5, 0, 6 become 5, 5, 6 by hole filling, then all 16 / 3 by the run merge.
    Frame({{1, 5.0f}, {3, 6.0f}});
    const auto row = Frame({{1, 5.0f}, {3, 6.0f}});
    EXPECT_THAT(std::vector<float>(row.begin(), row.begin() + 5),
                ElementsAre(0.0f, FloatEq(16.0f / 3.0f), FloatEq(16.0f / 3.0f), FloatEq(16.0f / 3.0f), 0.0f));
}

TEST_F(VerticalDepthMapTest, LoneColumnIsRemoved) {
    Frame({{6, 5.0f}}, 12);
    EXPECT_EQ(Frame({{6, 5.0f}}, 12)[6], 0.0f);
}

TEST_F(VerticalDepthMapTest, RowCleanupSteps) {
    struct Case {
        std::vector<float> in, holes, specks, merged;
    } cases[] = {
        {{0, 5, 0, 6, 0}, {0, 5, 5, 6, 0}, {0, 5, 5, 6, 0}, {0, 16.0f / 3, 16.0f / 3, 16.0f / 3, 0}},
        {{0, 4, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        // A run compares with its first column: 6.2 is more than 1 from 5 and starts a run of its own.
        {{5, 5.5f, 6.2f, 0, 0, 9},
         {5, 5.5f, 6.2f, 0, 0, 9},
         {5, 5.5f, 6.2f, 0, 0, 9},
         {5.25f, 5.25f, 6.2f, 0, 0, 9}},
        // The edges are never filled or cleared.
        {{3, 0, 0, 0, 3}, {3, 0, 0, 0, 3}, {3, 0, 0, 0, 3}, {3, 0, 0, 0, 3}},
    };
    for (Case& c : cases) {
        std::vector<float> row = c.in;
        VerticalDepthMap::FillHoles(row);
        EXPECT_THAT(row, ElementsAreArray(c.holes));
        VerticalDepthMap::RemoveSpecks(row);
        EXPECT_THAT(row, ElementsAreArray(c.specks));
        VerticalDepthMap::MergeRuns(row, 1.0f);
        for (size_t i = 0; i < row.size(); ++i) EXPECT_FLOAT_EQ(row[i], c.merged[i]) << i;
    }
}

TEST_F(VerticalDepthMapTest, WidthChangeRestartsTheStatistics) {
    Frame({{3, 6.0f}, {4, 6.0f}});
    Frame({{3, 6.0f}, {4, 6.0f}});
    grid->Resize(10, 12);
    grid->NextFrame();
    vertical->GetMap();
    EXPECT_EQ(vertical->currentFrameIndex, 1);
    ASSERT_EQ(vertical->frames.size(), 8u);
    EXPECT_EQ(vertical->frames[0].hitsPerColumn.size(), 10u);
}

TEST_F(VerticalDepthMapTest, WindowsOfZeroFramesStillHaveARing) {
    vertical->minFramesToAccumulate = 0;
    vertical->minFramesToRemove = -3;
    Frame({{3, 6.0f}, {4, 6.0f}});
    EXPECT_EQ(vertical->frames.size(), 1u);
}

}  // namespace
}  // namespace ambient
