/*
 * Checks maps that stand between the radar data and its readers. Some tests put filters over a
 * controllable grid: a read pulls from the source and recomputes only if the source's generation
 * has moved on. Others attach maps to an object, add a radar owner to the same runtime and read
 * the owner's arrays through the maps. A test that changes the grid after a filter was read has to
 * call NextFrame before the change shows. Each test starts with a fresh runtime and a 12 × 12 grid
 * of zeros.
 */
#include <gmock/gmock.h>

#include "maps/DynamicRangeMap.h"
#include "maps/EmptyMap.h"
#include "maps/FilteredSmoothMap.h"
#include "maps/MaxColumnMap.h"
#include "maps/RadarArraySource.h"
#include "maps/TestableMap.h"
#include "maps/VerticalDepthMap.h"
#include "signal/Exceptions.h"
#include "tests/maps/MapTestRig.h"

namespace ambient {
namespace {

using FilterMapTest = maptest::MapRig;
using ::testing::Each;
using ::testing::ElementsAreArray;

// The largest finite float, which MaxColumnMap gives for a column with fewer than two hits.
constexpr float FMAX = 3.4028235e38f;

TEST_F(FilterMapTest, FilterOverUnreadySourceFails) {
    auto* filter = Filter<TestableMap>(grid);
    // The filter has no readiness of its own here: it follows its source.
    grid->ready = false;
    EXPECT_FALSE(filter->IsReady());
    try {
        filter->GetMap();
        FAIL() << "no failure raised";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Attempted to use map while not ready");
    }
    // Reads check readiness first and answer 0 instead.
    EXPECT_EQ(filter->ReadValueClamped(1, 1), 0.0f);

    // A null source counts as not ready, so GetMap throws the same exception instead of following
    // the pointer.
    auto* orphan = Filter<TestableMap>(nullptr);
    EXPECT_FALSE(orphan->IsReady());
    EXPECT_THROW(orphan->GetMap(), InvalidOperationException);
}

TEST_F(FilterMapTest, FilterRecomputesOncePerSourceGeneration) {
    // The vertical map counts the frames it processed, which makes its recomputations visible.
    auto* vertical = Filter<VerticalDepthMap>(grid);
    // A read of chained pulls from vertical, which in turn pulls from grid.
    auto* chained = Filter<TestableMap>(vertical);
    chained->GetMap();
    chained->GetMap();
    vertical->ReadBinMinValue();  // 144 reads
    // Two GetMap calls through the chain and 144 direct reads within one generation add up to a
    // single recomputation.
    EXPECT_EQ(vertical->currentFrameIndex, 1);
    grid->NextFrame();
    chained->ReadBinMinValue();
    EXPECT_EQ(vertical->currentFrameIndex, 2);
    // The grid's generation passes through both filters, which is how the end of a chain notices a
    // new frame.
    EXPECT_EQ(chained->GetGenerationId(), grid->generation);

    auto* copy = Filter<TestableMap>(grid);
    // The copy has not been read yet, so its first read sees this value without a NextFrame.
    grid->At(4, 0) = 5.0f;
    EXPECT_EQ(copy->ReadValue(4, 0), 5.0f);
    grid->At(4, 0) = 6.0f;  // changed without a new frame: the cached result stands
    EXPECT_EQ(copy->ReadValue(4, 0), 5.0f);
    grid->NextFrame();
    EXPECT_EQ(copy->ReadValue(4, 0), 6.0f);
}

TEST_F(FilterMapTest, FilterBuffersFollowTheSourceSize) {
    auto* copy = Filter<TestableMap>(grid);
    // Resizing before the first read needs no new generation, since nothing has been computed yet.
    grid->Resize(12, 12, 2.0f);
    EXPECT_EQ(copy->GetMap().size(), 144u);
    const float* first = copy->GetMap().data();
    grid->NextFrame();
    // This read matters: recomputation happens on reading, so without it the two new frames would
    // cause one swap, and the pointer below would belong to the other buffer.
    copy->GetMap();
    grid->NextFrame();
    EXPECT_EQ(copy->GetMap().data(), first) << "the two buffers are swapped, not reallocated";

    // 160 cells no longer fit the 144 of before, and width and height change in opposite
    // directions, so a stale dimension would show.
    grid->Resize(16, 10, 3.0f);
    grid->NextFrame();
    EXPECT_EQ(copy->GetMap().size(), 160u);
    EXPECT_THAT(copy->GetMap(), Each(3.0f));
    EXPECT_EQ(copy->GetWidth(), 16);
    EXPECT_EQ(copy->GetHeight(), 10);
}

TEST_F(FilterMapTest, DynamicRangeKeepsTheTopOfTheMap) {
    auto* range = Filter<DynamicRangeMap>(grid);
    // Maximum 0.05: the first step already goes below 0, so every value passes.
    grid->At(0, 0) = 0.05f;
    grid->At(5, 5) = 0.01f;
    EXPECT_THAT(range->GetMap(), ElementsAreArray(grid->values));

    // 20 cells of 10: the threshold 9.9 already counts 20 > 14.4.
    grid->Resize(12, 12);
    // The indices 0, 7, ... 133 are distinct and leave cell 3 free for the value just below the
    // threshold.
    for (int i = 0; i < 20; ++i) grid->values[static_cast<size_t>(i * 7)] = 10.0f;
    grid->values[3] = 9.0f;
    grid->NextFrame();
    EXPECT_THAT(range->GetMap(), ElementsAreArray([&] {
                    std::vector<float> kept = grid->values;
                    kept[3] = 0.0f;
                    return kept;
                }()));
    // One step below the maximum is 10 - 0.1 = 9.9. The 20 cells that reach it exceed a tenth of
    // the 144 cells, 14.4, so the search stops there and the 9 in cell 3 is cleared.
    EXPECT_NEAR(DynamicRangeMap::FindThreshold(grid->values, 0.1f, 0.1f), 9.9f, 1e-5f);

    // Steps that cannot move the threshold end at 0 instead of looping for ever.
    EXPECT_EQ(DynamicRangeMap::FindThreshold(grid->values, 0.5f, 0.0f), 0.0f);
    EXPECT_EQ(DynamicRangeMap::FindThreshold(grid->values, 0.5f, -1.0f), 0.0f);
    // Floats near 1e9 are 64 apart, so subtracting 0.1 leaves the value as it was. One cell of
    // three is also too few for a share of 0.5.
    const std::vector<float> huge{1e9f, 0.0f, 0.0f};
    EXPECT_EQ(DynamicRangeMap::FindThreshold(huge, 0.5f, 0.1f), 0.0f);
    EXPECT_EQ(DynamicRangeMap::FindThreshold({}, 0.1f, 0.1f), 0.0f);
}

TEST_F(FilterMapTest, MaxColumnTakesTheNearestOfAtLeastTwoHits) {
    auto* column = Filter<MaxColumnMap>(grid);
    grid->At(0, 3) = 5.0f;  // a single non-zero value
    grid->At(1, 0) = 7.0f;
    grid->At(1, 4) = 3.0f;
    grid->At(1, 9) = 9.0f;
    // Any non-zero value is a hit, negative ones too: this column holds -4 and 2, and the smaller,
    // -4, wins.
    grid->At(2, 2) = -4.0f;
    grid->At(2, 6) = 2.0f;
    const auto map = column->GetMap();
    // The column's result fills all its rows, not just the row where the hit was found.
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(map[0 + y * 12], FMAX);
        EXPECT_EQ(map[1 + y * 12], 3.0f);
        EXPECT_EQ(map[2 + y * 12], -4.0f);
        EXPECT_EQ(map[3 + y * 12], FMAX);  // empty
    }
}

TEST_F(FilterMapTest, TestableMapSwitchesPresenceAtTheNextFrame) {
    auto* testable = Filter<TestableMap>(grid);
    grid->Resize(12, 12, 4.0f);
    EXPECT_THAT(testable->GetMap(), Each(4.0f));
    testable->presence = false;
    // The flag alone changes nothing in a map already computed; the new generation makes the
    // filter look at it again.
    grid->NextFrame();
    EXPECT_THAT(testable->GetMap(), Each(0.0f));
}

// ---- base sources over the radar owner ----

TEST_F(FilterMapTest, BaseSourcesExposeTheirRadarArrays) {
    RadarData* radar = AddRadar();
    RadarProcessed& p = radar->radarProcessed;
    struct Case {
        MapSource* map;
        std::vector<float>* array;
        float maximum;
    } cases[] = {
        {object->AddComponent<RawDepthMap>(), &p.depth, 19},
        {object->AddComponent<DepthSpatialSmoothMap>(), &p.postSpatialAlpha, 19},
        {object->AddComponent<DepthVerticalMap>(), &p.depthVertical, 19},
        {object->AddComponent<VelocityMap>(), &p.velocity, 255},
        {object->AddComponent<VelocityCorrectedMap>(), &p.velocityCorrected, 255},
        {object->AddComponent<VelocityVerticalMap>(), &p.velocityVertical, 19},
        {object->AddComponent<FilteredVelocityMapPositive>(), &p.filteredVelocityPositive, 255},
        {object->AddComponent<FilteredVelocityMapNegative>(), &p.filteredVelocityNegative, 255},
    };
    float mark = 1.0f;
    // Index 13 is cell (1, 1) of a 12-wide grid. The marks 1 to 8 differ, so a map reading another
    // map's array would be caught by the ReadValue check below.
    for (Case& c : cases) (*c.array)[13] = mark++;
    mark = 1.0f;
    for (Case& c : cases) {
        SCOPED_TRACE(c.map->TypeName());
        EXPECT_TRUE(c.map->IsReady());
        EXPECT_EQ(c.map->GetWidth(), 12);
        EXPECT_EQ(c.map->GetHeight(), 12);
        EXPECT_EQ(c.map->GetMaxValue(), c.maximum);
        EXPECT_EQ(c.map->GetGenerationId(), 1);
        // The same address shows that the map is a view of the radar array and not a copy.
        EXPECT_EQ(c.map->GetMap().data(), c.array->data());
        EXPECT_EQ(c.map->ReadValue(1, 1), mark++);
    }

    // Only the first width × height values of a grown array are the map.
    p.azimuthBinCount = p.elevationBinCount = 10;
    EXPECT_EQ(cases[0].map->GetMap().size(), 100u);

    // The depth maps need their array; the velocity maps only the grid.
    p.depth.clear();
    // The smoothed map's readiness hangs on this pointer; postSpatialAlpha itself keeps its
    // values.
    p.depthSpatialSmoothed = nullptr;
    p.velocity.clear();
    EXPECT_FALSE(cases[0].map->IsReady());
    EXPECT_FALSE(cases[1].map->IsReady());
    EXPECT_TRUE(cases[3].map->IsReady());
    // Ready with an empty array: the index lies past its end, so the read answers 0.
    EXPECT_EQ(cases[3].map->ReadValue(0, 0), 0.0f);

    // The maps outlive the radar component and must notice that it is gone, reporting not ready
    // and NO_GENERATION.
    runtime.DestroyImmediate(radar->GetSceneObject().GetComponent<RadarData>());
    for (Case& c : cases) EXPECT_FALSE(c.map->IsReady());
    EXPECT_EQ(cases[3].map->GetGenerationId(), MapSource::NO_GENERATION);
}

TEST_F(FilterMapTest, FilteredSmoothMapBlursWithoutRenormalisingAtTheEdges) {
    RadarData* radar = AddRadar();
    std::vector<float>& smoothed = radar->radarProcessed.postSpatialAlpha;
    auto* blur = object->AddComponent<FilteredSmoothMap>();
    // Two single cells of 1, far enough apart that their blurred 5 × 5 areas do not overlap, so
    // each expected value comes from one of them.
    smoothed[5 + 5 * 12] = 1.0f;
    smoothed[0] = 1.0f;
    const auto map = blur->GetMap();
    ASSERT_EQ(map.size(), 144u);
    // The values fit weights by ring: 0.12 at the centre, 0.05 one cell away, 0.03 two cells away
    // and 0 beyond. Over 5 × 5 cells that is 0.12 + 8 × 0.05 + 16 × 0.03 = 1. At the corner only
    // 0.42 of the weight lies inside, and dividing by it would give about 0.29 instead of 0.12.
    struct Case {
        int x, y;
        float value;
    } cases[] = {
        {5, 5, 0.12f}, {4, 5, 0.05f}, {6, 6, 0.05f}, {3, 5, 0.03f},
        {7, 7, 0.03f}, {8, 5, 0.0f},  {0, 0, 0.12f},  // the corner keeps only its own share
        {1, 1, 0.05f}, {2, 0, 0.03f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(map[c.x + c.y * 12], c.value) << c.x << "," << c.y;

    // It follows the smoothed map on every read, not only with new frames.
    smoothed[0] = 0.0f;
    EXPECT_FLOAT_EQ(blur->GetMap()[0], 0.0f);

    radar->radarProcessed.depthSpatialSmoothed = nullptr;
    EXPECT_FALSE(blur->IsReady());
    // Unlike the filters over a grid, this map answers with an empty span when not ready and does
    // not throw.
    EXPECT_TRUE(blur->GetMap().empty());
}

TEST_F(FilterMapTest, EmptyMapIsZeroAndSizedLikeTheSmoothedMap) {
    RadarData* radar = AddRadar();
    auto* empty = object->AddComponent<EmptyMap>();
    // The sevens must not come through: only the array's size is used.
    radar->radarProcessed.postSpatialAlpha.assign(144, 7.0f);
    EXPECT_TRUE(empty->IsReady());
    EXPECT_EQ(empty->GetMap().size(), 144u);
    EXPECT_THAT(empty->GetMap(), Each(0.0f));
    EXPECT_EQ(empty->GetMaxValue(), 19.0f);

    // Ready exactly when the array that sizes it exists, whatever the raw depth holds.
    radar->radarProcessed.depthSpatialSmoothed = nullptr;
    EXPECT_FALSE(empty->IsReady());
    EXPECT_TRUE(empty->GetMap().empty());
    // With the pointer back and only the raw depth emptied, readiness can depend on nothing but
    // the smoothed array.
    radar->radarProcessed.depthSpatialSmoothed = &radar->radarProcessed.postSpatialAlpha;
    radar->radarProcessed.depth.clear();
    EXPECT_TRUE(empty->IsReady());
    EXPECT_EQ(empty->GetMap().size(), 144u);
}

}  // namespace
}  // namespace ambient
