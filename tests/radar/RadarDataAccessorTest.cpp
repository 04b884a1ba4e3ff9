/*
 * Checks how radar arrays and tracking points are read in world space through the accessor and the
 * position mapper. The fixture puts both on one scene object, connects them to its radar and runs
 * one runtime frame. The tests write the processed arrays directly instead of sending radar
 * frames, so each expected number follows from a cell index and the field's origin and scale. It
 * matters when a frame runs, because the mapper's origin and the accessor's last tracking points
 * are stored by then.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/Input.h"
#include "radar/RadarDataAccessor.h"
#include "tests/radar/RadarTestFrames.h"

namespace ambient {
namespace {

// The field spans x in [10, 32] and y in [-5, 6] (scale 22 × 11), so cell i sits at 10 + 2i, -5 + i.
class RadarDataAccessorTest : public test::RadarFixture {
protected:
    void SetUp() override {
        RadarFixture::SetUp();
        SceneObject* field = runtime.CreateObject("Field");
        field->GetTransform().SetPosition(Vector3(10.0f, -5.0f, 3.0f));
        mapper = field->AddComponent<RadarDataPositionMapper>();
        mapper->scalePoint = Vector2(22.0f, 11.0f);
        accessor = field->AddComponent<RadarDataAccessor>();
        accessor->_radarData = radar;
        accessor->_positionMapper = mapper;
        RadarProcessed& p = radar->radarProcessed;
        p.azimuthBinCount = p.elevationBinCount = 12;
        for (int i = 0; i < 144; ++i) p.energy[i] = static_cast<float>(i);  // value = x + 12 y
        // Must come after the position is set: the mapper holds on to the origin it has taken by
        // its first frame.
        runtime.Frame(0.02f);
    }

    RadarDataPositionMapper* mapper = nullptr;
    RadarDataAccessor* accessor = nullptr;
};

TEST_F(RadarDataAccessorTest, ArraysByName) {
    EXPECT_EQ(accessor->GetDataArray(DataArray::Energy), &radar->radarProcessed.energy);
    // The frame meant is a radar frame. SetUp has already run a runtime frame, and the pointer
    // stays null until a grid is copied in.
    EXPECT_EQ(accessor->GetDataArray(DataArray::DepthSpacialSmoothed), nullptr);  // before the first frame
    EXPECT_EQ(accessor->GetDataArray(static_cast<DataArray>(7)), nullptr);
    EXPECT_FALSE(accessor->TestDataArray(static_cast<DataArray>(7)));
    EXPECT_TRUE(accessor->TestDataArray(DataArray::FilteredVelocityNegative));
    EXPECT_EQ(RadarDataAccessor::Instance.Get(), accessor);
}

TEST_F(RadarDataAccessorTest, CellReadsByIndexAndByWorldPosition) {
    Vector2 world;
    // Twelve columns leave eleven steps over a width of 22, so column 3 lies at 10 + 3 * 2 = 16
    // and row 2 at -5 + 2 = -3. The value is 3 + 12 * 2 = 27.
    EXPECT_EQ(accessor->GetPoint(DataArray::Energy, 3, 2, world), 27.0f);
    EXPECT_FLOAT_EQ(world.x, 16.0f);
    EXPECT_FLOAT_EQ(world.y, -3.0f);

    // The column is (wx - 10) / 2 and the row wy + 5. Halves go to the even neighbour, and
    // positions off the field are clamped to the nearest edge cell.
    struct Case {
        float wx, wy;
        float value;
    } cases[] = {
        {15.0f, -5.0f, 2.0f},     // column 2.5 reads column 2
        {17.0f, -5.0f, 4.0f},     // column 3.5 reads column 4
        {1000.0f, -3.0f, 35.0f},  // far right: last column of row 2
        {16.0f, -900.0f, 3.0f},   // far below: row 0
        {-50.0f, 50.0f, 132.0f},  // far left and above: column 0 of the last row
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessor->GetPoint(DataArray::Energy, Vector2(c.wx, c.wy)), c.value) << c.wx << "," << c.wy;
}

TEST_F(RadarDataAccessorTest, AveragesAndMaxima) {
    EXPECT_FLOAT_EQ(accessor->GetAverage(DataArray::Energy), 71.5f);
    EXPECT_EQ(accessor->GetMax(DataArray::Energy), 143.0f);
    EXPECT_EQ(accessor->GetMax(DataArray::Depth), 0.0f);
    // An empty span has the lowest float as its maximum but 0 as its average, so callers cannot
    // treat the two alike.
    EXPECT_EQ(RadarDataAccessor::GetMax(std::span<const float>()), std::numeric_limits<float>::lowest());
    EXPECT_EQ(RadarDataAccessor::GetMax(std::span<const float>()), -3.4028235e38f);
    EXPECT_EQ(RadarDataAccessor::GetAverage(std::span<const float>()), 0.0f);
    EXPECT_EQ(accessor->GetAverage(static_cast<DataArray>(9)), 0.0f);
}

TEST_F(RadarDataAccessorTest, TrackingPointsInWorldSpaceAndTheirMovement) {
    // Nobody present: the raw point is the field's centre.
    Vector2 centre = accessor->GetTrackingPoint(TrackingPoint::Tracking);
    // The normalised centre 0.5, 0.5 maps to 10 + 0.5 * 22 = 21 and -5 + 0.5 * 11 = 0.5.
    EXPECT_FLOAT_EQ(centre.x, 21.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    // An unknown point comes out as the field's origin.
    Vector2 unknown = accessor->GetTrackingPoint(static_cast<TrackingPoint>(5));
    EXPECT_FLOAT_EQ(unknown.x, 10.0f);
    EXPECT_FLOAT_EQ(unknown.y, -5.0f);

    // One lit cell at column 11, row 0: after the frame the raw point moved from the centre to it.
    radar->radarProcessed.depth[11] = 5.0f;
    const float dt = 0.05f;
    runtime.Frame(dt);
    Vector2 now = accessor->GetTrackingPoint(TrackingPoint::Tracking);
    EXPECT_FLOAT_EQ(now.x, 32.0f);
    EXPECT_FLOAT_EQ(now.y, -5.0f);
    Vector2 last = accessor->GetLastTrackingPoint(TrackingPoint::Tracking);
    EXPECT_FLOAT_EQ(last.x, 32.0f);  // stored after the frame's updates

    radar->radarProcessed.depth[11] = 0.0f;
    // Updating the radar alone moves the current point back to the centre while the stored one
    // stays at 32, -5. A whole frame would store the centre too and leave no movement to measure.
    radar->Update();  // as if inside the next frame, before the accessor stores
    Vector2 velocity = accessor->GetTrackingPointVelocity(TrackingPoint::Tracking);
    EXPECT_FLOAT_EQ(velocity.x, (21.0f - 32.0f) * dt);
    EXPECT_FLOAT_EQ(velocity.y, (0.5f + 5.0f) * dt);

    Input::SetPointerPosition(Vector2(0.25f, 1.0f));
    Vector2 pointer = accessor->GetTrackingPoint(TrackingPoint::Mouse);
    EXPECT_FLOAT_EQ(pointer.x, 15.5f);
    EXPECT_FLOAT_EQ(pointer.y, 6.0f);
    Input::SetPointerPosition(Vector2(0.5f, 0.5f));
}

TEST_F(RadarDataAccessorTest, MapperKeepsTheOriginTakenBeforeItsFirstFrame) {
    EXPECT_TRUE(mapper->IsReady());
    mapper->GetTransform().SetPosition(Vector3(100.0f, 100.0f, 100.0f));
    runtime.Frame(0.02f);
    EXPECT_EQ(mapper->myPosition.x, 10.0f);
    Vector2 radarPos = mapper->TranslateWorldPositionToRadar(Vector3(21.0f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(radarPos.x, 0.5f);
    EXPECT_FLOAT_EQ(radarPos.y, 0.5f);
    // This direction does not clamp: 10 + 2 * 22 = 54 and -5 - 11 = -16, with z taken from the
    // origin.
    Vector3 world = mapper->TranslateRadarToWorldPosition(Vector2(2.0f, -1.0f));
    EXPECT_FLOAT_EQ(world.x, 54.0f);
    EXPECT_FLOAT_EQ(world.y, -16.0f);
    EXPECT_FLOAT_EQ(world.z, 3.0f);
    mapper->UpdateOrigin(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mapper->TranslateWorldPositionToRadar(Vector3(11.0f, 0.0f, 0.0f)).x, 0.5f);
}

TEST_F(RadarDataAccessorTest, DisablingTheInstanceClearsIt) {
    accessor->SetEnabled(false);
    EXPECT_EQ(RadarDataAccessor::Instance.Get(), nullptr);
}

}  // namespace
}  // namespace ambient
