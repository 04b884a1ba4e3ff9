#include <gtest/gtest.h>

#include <cmath>

#include "TilesFixtures.h"
#include "engine/scene/Transform.h"
#include "maps/EdgeCorrectionImpl1D.h"

using namespace ambient;
using namespace ambient::tilestest;

namespace {

constexpr float DT = 0.02f;  // one fixed step per frame, so each frame sees the velocity it made

// The orchestrator with recording wave operators on both sides.
struct Orchestra {
    Wall wall{false};
    RecordingWave* left;
    RecordingWave* right;
    RecordingWave* secondLeft;

    Orchestra() {
        left = wall.rt.CreateObject("Rec Left")->AddComponent<RecordingWave>();
        right = wall.rt.CreateObject("Rec Right")->AddComponent<RecordingWave>();
        secondLeft = wall.rt.CreateObject("Rec Left 2")->AddComponent<RecordingWave>();
        wall.o->FirstWaveLeft = left;
        wall.o->FirstWaveRight = right;
        wall.o->SecondWaveLeft = secondLeft;
        wall.o->Configure({}, 192, 180, 6, 11);
    }
    BlueTileOrchestrator& O() { return *wall.o; }
    void Seconds(double s) { wall.Frames(static_cast<int>(std::lround(s / DT)), DT); }
};

}  // namespace

// The peak column follows the strongest column, kept two map columns from either edge, the lower of
// equal maxima winning; a maximum beyond ReactionMaxDistance counts as presence but leaves the peak.
TEST(OrchestratorTest, PeakColumnFollowsTheStrongestColumnAwayFromTheEdges) {
    struct Case {
        std::vector<float> row;
        float maxPos;
        int peakCol;
    } cases[] = {
        {{0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}, 5, 4},  // 2 + 8 × 5/12 = 5.33 → 5; column 5 × 0.833
        {{0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0}, 4, 3},  // equal maxima: column 3 wins
        {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 1},  // the far left is held at 2
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 9, 7},  // 2 + 8 × 11/12 = 9.33 → 9
    };
    for (const Case& c : cases) {
        Orchestra rig;
        rig.wall.presence->SetRow(c.row);
        rig.Seconds(3.5);
        EXPECT_TRUE(rig.O().Presence());
        EXPECT_FLOAT_EQ(rig.O().CurMaxPos(), c.maxPos);
        EXPECT_EQ(rig.O().PeakCol, c.peakCol);
    }
    Orchestra rig;
    rig.wall.Viewer(5, 3.0f);
    rig.Seconds(3.5);
    ASSERT_EQ(rig.O().PeakCol, 4);
    rig.wall.Viewer(9, 20.0f);  // beyond ReactionMaxDistance 8
    rig.Seconds(0.5);
    EXPECT_TRUE(rig.O().Presence());
    EXPECT_EQ(rig.O().PeakCol, 4);
}

// Once it has a value the smoothed peak column moves at most ColumnMoveSpeed columns a second.
TEST(OrchestratorTest, PeakColumnMovesAtMostColumnMoveSpeed) {
    Orchestra rig;
    rig.O().ColumnMoveSpeed = 2.0f;
    rig.wall.Viewer(2, 3.0f);
    rig.Seconds(3.5);
    const float from = rig.O().CurPeakCol();
    rig.wall.Viewer(11, 3.0f);
    rig.Seconds(1.0);
    EXPECT_NEAR(rig.O().CurPeakCol() - from, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(rig.O().RealPeakCol(), 9.0f * 1920.0f / 12.0f / 192.0f);
}

// During the warm-up nothing is found, so no wave starts; the tiles are still reset once the room has
// been empty for StateTimeBufferForPresence seconds, and every frame after that.
TEST(OrchestratorTest, WarmUpFindsNoPresenceButAbsenceStillResetsTheTiles) {
    Wall wall;
    wall.o->interactionWarmup = 20.0f;
    wall.o->EnableWave = true;
    wall.o->AmbientLeaveWave = true;
    wall.Viewer(5, 3.0f);
    wall.Frames(30);
    Transform* star = wall.Tile(2, 3)->StarTransform();
    star->SetLocalScale(Vector3(0.3f, 0.3f, 1));
    wall.Frames(5 * 30);  // t = 6 s
    EXPECT_FALSE(wall.o->Presence());
    EXPECT_FLOAT_EQ(star->LocalScale().x, 0.3f);
    wall.Frames(3 * 30);  // t = 9 s: past the 8 s buffer
    EXPECT_FLOAT_EQ(star->LocalScale().x, 1.0f);
    EXPECT_FALSE(wall.left->isActive());
    EXPECT_FALSE(wall.right->isActive());
}

// The arrival wave runs both ways from the viewer's column, once per arrival, switching the focus
// spin off; the arrival schedules it back on after WaveIntervalMin seconds.
TEST(OrchestratorTest, ArrivalStartsOneTwoWayWaveAndPausesTheFocusSpin) {
    Orchestra rig;
    rig.O().EnableWave = true;
    rig.O().AmbientLeaveWave = true;
    rig.wall.Viewer(6, 3.0f);  // 2 + 8 × 0.5 = 6 → column 5
    rig.Seconds(3.1);
    ASSERT_EQ(rig.left->starts.size(), 1u);
    ASSERT_EQ(rig.right->starts.size(), 1u);
    EXPECT_EQ(rig.left->starts[0].col, 5);
    EXPECT_EQ(rig.left->starts[0].row, 5);
    EXPECT_FALSE(rig.left->starts[0].guided);
    EXPECT_EQ(rig.left->starts[0].dir, Vector2Int(-1, 0));
    EXPECT_EQ(rig.right->starts[0].dir, Vector2Int(1, 0));
    EXPECT_FALSE(rig.O().isFocusSpinOn());
    rig.Seconds(0.5);
    EXPECT_EQ(rig.secondLeft->starts.size(), 1u) << "the second wave follows SecondWaveInterval later";
    rig.Seconds(0.6);
    EXPECT_TRUE(rig.O().isFocusSpinOn());
    rig.Seconds(5.0);
    EXPECT_EQ(rig.left->starts.size(), 1u) << "one arrival, one wave";
}

// A two-way wave at the far left runs only to the right and at the far right only to the left. The
// zoomed mapping can put the viewer outside the grid: the start column is clamped to it.
TEST(OrchestratorTest, TwoWayWaveAtAnEdgeRunsOneWayAndStaysOnTheGrid) {
    struct Case {
        float fieldX;  // where the radar field's origin sits
        int leftStarts, rightStarts, col;
    } cases[] = {
        {-1500.0f, 0, 1, 0},  // the viewer's column (-1500 + 960) / 192 = -2.8: clamped to 0
        {-1100.0f, 0, 1, 0},  // -0.73 truncates to 0
        {-680.0f, 1, 1, 1},   // 1.46: both ways
        {900.0f, 1, 1, 9},    // 9.69: both ways
        {1000.0f, 1, 0, 10},  // 10.2: the last column, only to the left
        {5000.0f, 1, 0, 10},  // 31: clamped to the last column
    };
    for (const Case& c : cases) {
        Orchestra rig;
        rig.wall.mapper->GetTransform().SetPosition(Vector3(c.fieldX, 0, 0));
        rig.O().EnableWave = true;
        rig.O().AmbientLeaveWave = true;
        rig.wall.Viewer(6, 3.0f);
        rig.Seconds(3.1);
        ASSERT_EQ(static_cast<int>(rig.left->starts.size()), c.leftStarts) << c.fieldX;
        ASSERT_EQ(static_cast<int>(rig.right->starts.size()), c.rightStarts) << c.fieldX;
        const auto& s = c.leftStarts ? rig.left->starts[0] : rig.right->starts[0];
        EXPECT_EQ(s.col, c.col) << c.fieldX;
    }
}

// A strong approach in the velocity map starts a two-way wave even with waves switched off.
TEST(OrchestratorTest, VelocityMapMinimumStartsATwoWayWaveWithWavesOff) {
    Orchestra rig;
    GridMap* velocity = rig.wall.rt.CreateObject("Velocity")->AddComponent<GridMap>();
    rig.O().velocityMap = velocity;
    rig.wall.Viewer(6, 3.0f);
    rig.Seconds(3.1);
    EXPECT_TRUE(rig.left->starts.empty());
    velocity->SetRow({0, 0, 0, 0, 0, -7, 0, 0, 0, 0, 0, 0});
    rig.Seconds(0.1);
    EXPECT_EQ(rig.left->starts.size(), 1u);
    EXPECT_EQ(rig.right->starts.size(), 1u);
}

// Sideways movement starts guided one-way waves along it; a second one the same way within
// WaveIntervalMin is dropped, one the other way is not. The guide follows the peak column.
TEST(OrchestratorTest, MovementStartsGuidedOneWayWavesPerDirection) {
    Orchestra rig;
    rig.O().EnableWave = true;
    rig.O().PresenceVelocityWave = true;
    rig.wall.Viewer(6, 3.0f);
    rig.Seconds(3.1);
    ASSERT_TRUE(rig.left->starts.empty());
    auto walk = [&](float step, double seconds) {
        for (int i = 0; i < std::lround(seconds / DT); ++i) {
            rig.wall.radar->temporalSpacialSmoothTracking.x += step;
            rig.wall.Frames(1, DT);
        }
    };
    walk(0.01f, 0.2);  // toward higher x: the velocity (last - current) is negative
    ASSERT_EQ(rig.left->starts.size(), 1u);
    EXPECT_TRUE(rig.left->starts[0].guided);
    EXPECT_EQ(rig.left->starts[0].dir, Vector2Int(1, 0));
    EXPECT_FLOAT_EQ(rig.left->guide, 5.0f);
    walk(0.01f, 0.5);
    EXPECT_EQ(rig.left->starts.size(), 1u);
    walk(-0.01f, 0.2);
    ASSERT_EQ(rig.right->starts.size(), 1u);
    EXPECT_EQ(rig.right->starts[0].dir, Vector2Int(-1, 0));
    walk(0.01f, 0.6);
    EXPECT_EQ(rig.left->starts.size(), 2u) << "a second interval later the same way again";
}

// Map mode keeps a ring of recent centroids; a ring length below 1 is a ring of one, not a modulo by
// zero, and the velocity it gives stays finite.
TEST(OrchestratorTest, CentroidRingShorterThanOneIsARingOfOne) {
    for (int frames : {-3, 0, 1, 2}) {
        Orchestra rig;
        rig.O().UseCentroidForVelocity = false;
        rig.O().NonCentroidRecordFrames = frames;
        rig.wall.Viewer(3, 3.0f);
        rig.Seconds(3.5);
        rig.wall.Viewer(4, 3.0f);
        float peak = 0.0f;
        for (int i = 0; i < 4; ++i) {
            rig.wall.Frames(1, DT);
            peak = std::max(peak, std::fabs(rig.O().PresenceVelocity.x));
            ASSERT_TRUE(std::isfinite(rig.O().PresenceVelocity.x));
        }
        // One column of a 12-column map in a step, weighted by the edge factor of column 4.
        EXPECT_NEAR(peak, EdgeCorrectionImpl1D::CorrectionArray[4] / 12.0f, 1e-4f) << frames;
        EXPECT_TRUE(std::isfinite(rig.O().GetAggregatedPresenceVelocityX()));
        EXPECT_FALSE(rig.O().Presence()) << "map mode never finds presence";
    }
}

// A ring of a billion centroids (a typing error in a package) took gigabytes; it is cut to the cap.
TEST(OrchestratorTest, ABillionRecordFramesAreCutWithAWarning) {
    Orchestra rig;
    rig.O().NonCentroidRecordFrames = 1000000000;
    rig.wall.Viewer(3, 3.0f);
    rig.Seconds(1.0);
    EXPECT_EQ(
        rig.wall.log.Count("BlueTileOrchestrator: NonCentroidRecordFrames 1000000000 is more than 65536"),
        1u);
    EXPECT_TRUE(std::isfinite(rig.O().PresenceVelocity.x));
}
