#include <limits>

#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"
#include "tests/maps/MapTestRig.h"

namespace ambient {
namespace {

using maptest::MapRig;

// Cell (x, y) holds 1 + x + 100 y, so every read names the cell it came from.
class MapSourceTest : public MapRig {
protected:
    void SetUp() override {
        MapRig::SetUp();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) grid->At(x, y) = static_cast<float>(1 + x + 100 * y);
        // The field spans x in [10, 34] and y in [-5, 7]: cells are 2 × 1 world units.
        mapper = object->AddComponent<RadarDataPositionMapper>();
        mapper->myPosition = Vector3(10.0f, -5.0f, 0.0f);
        mapper->scalePoint = Vector2(24.0f, 12.0f);
        grid->positionMapper = mapper;
    }
    RadarDataPositionMapper* mapper = nullptr;
};

TEST_F(MapSourceTest, ClampedReadsByCellAndByRadarPosition) {
    struct Case {
        int x, y;
        float value;
    } cells[] = {{3, 4, 404}, {0, 0, 1}, {11, 11, 1112}, {-1, 0, 0}, {12, 0, 0}, {0, 12, 0}, {0, -1, 0}};
    for (const Case& c : cells) EXPECT_EQ(grid->ReadValueClamped(c.x, c.y), c.value) << c.x << "," << c.y;

    // Truncation toward zero: up to one cell left of or below the map reads its first column or row.
    EXPECT_EQ(grid->ReadValueClamped(Vector2(-0.05f, 0.5f)), 601.0f);
    EXPECT_EQ(grid->ReadValueClamped(Vector2(0.99f, -0.05f)), 12.0f);
    EXPECT_EQ(grid->ReadValueClamped(Vector2(1.0f, 0.5f)), 0.0f);
    EXPECT_EQ(grid->ReadValueClamped(Vector2(std::numeric_limits<float>::quiet_NaN(), 0.5f)), 0.0f);
}

TEST_F(MapSourceTest, UncheckedReadRunsIntoTheNextRowButNeverPastTheArray) {
    EXPECT_EQ(grid->ReadValue(13, 0), 102.0f);  // column 1 of row 1
    EXPECT_EQ(grid->ReadValue(200, 200), 0.0f);
    EXPECT_EQ(grid->ReadValue(-1, 0), 0.0f);
}

TEST_F(MapSourceTest, NotReadyReadsZeroEverywhere) {
    grid->ready = false;
    EXPECT_EQ(grid->ReadValue(3, 4), 0.0f);
    EXPECT_EQ(grid->ReadValueClamped(3, 4), 0.0f);
    EXPECT_EQ(grid->ReadValueInterpolated(3.5f, 4.5f), 0.0f);
    EXPECT_EQ(grid->ReadNeighborAbsMaxAtWSClamped(Vector3(17.0f, -0.5f, 0.0f)), 0.0f);
}

TEST_F(MapSourceTest, InterpolatedReads) {
    struct Case {
        float x, y, value;
    } cases[] = {
        {3.2f, 4.0f, 404.0f},     // x0 = 2, x1 = 3, tx = 1.2 limited to 1; y0 = 3, y1 = 4, ty = 1
        {3.5f, 4.5f, 454.5f},     // t = x - x0, so a cell's centre lies halfway toward the next cells
        {4.0f, 5.0f, 505.0f},     // and a corner reads the cell above and right of it
        {0.0f, 0.0f, 1.0f},       // the first cell is clamped on both sides
        {12.0f, 12.0f, 1112.0f},  // the far edge is still inside
        {12.01f, 5.0f, 0.0f},    {-0.01f, 5.0f, 0.0f}, {5.0f, -0.01f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(grid->ReadValueInterpolated(c.x, c.y), c.value) << c.x << "," << c.y;
    EXPECT_EQ(grid->ReadValueInterpolated(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
    EXPECT_NEAR(grid->ReadValueInterpolated(Vector2(3.5f / 12.0f, 4.5f / 12.0f)), 454.5f, 1e-3f);
}

TEST_F(MapSourceTest, WorldPositionReadsGoThroughTheMapper) {
    // World (16.5, -0.8) is u = 6.5 / 24, v = 4.2 / 12: cell units (3.25, 4.2).
    EXPECT_EQ(grid->ReadValueAtWorldPositionClamped(Vector3(16.5f, -0.8f, 9.0f)), 404.0f);
    // Cell units (3.5, 4.5).
    EXPECT_NEAR(grid->ReadValueAtWorldPositionInterpolated(Vector3(17.0f, -0.5f, 0.0f)), 454.5f, 1e-3f);
    // Left of the field by less than a cell still reads column 0.
    EXPECT_EQ(grid->ReadValueAtWorldPositionClamped(Vector3(9.0f, -0.8f, 0.0f)), 401.0f);
    EXPECT_EQ(grid->ReadValueAtWorldPositionClamped(Vector3(7.0f, -0.8f, 0.0f)), 0.0f);
}

TEST_F(MapSourceTest, NeighbourhoodIsThreeColumnsBySevenRows) {
    grid->Resize(12, 12, 1.0f);
    // Around cell (3, 4): columns 2 to 4, rows 1 to 7.
    grid->At(4, 7) = -50.0f;  // inside, the largest magnitude
    grid->At(2, 1) = -20.0f;
    grid->At(3, 4) = 30.0f;
    grid->At(5, 4) = -999.0f;  // one column too far right
    grid->At(3, 8) = 999.0f;   // one row too far up
    const Vector3 world(16.5f, -0.8f, 0.0f);
    EXPECT_EQ(grid->ReadNeighborAbsMaxAtWSClamped(world), 50.0f);
    EXPECT_EQ(grid->ReadNeighborMinAtWSClamped(world), -50.0f);

    // At the corner most of the window lies outside; those cells count as 0 for the minimum.
    const Vector3 corner(10.5f, -4.5f, 0.0f);
    EXPECT_EQ(grid->ReadNeighborMinAtWSClamped(corner), 0.0f);
    EXPECT_EQ(grid->ReadNeighborAbsMaxAtWSClamped(corner), 1.0f);
    // The absolute maximum is never below 0.
    grid->Resize(12, 12, 0.0f);
    EXPECT_EQ(grid->ReadNeighborAbsMaxAtWSClamped(world), 0.0f);
}

TEST_F(MapSourceTest, BinMinimum) {
    EXPECT_EQ(grid->ReadBinMinValue(), 1.0f);
    grid->At(7, 9) = -3.0f;
    EXPECT_EQ(grid->ReadBinMinValue(), -3.0f);
    grid->Resize(12, 0);
    EXPECT_EQ(grid->ReadBinMinValue(), 3.4028235e38f);
}

}  // namespace
}  // namespace ambient
