#include <gtest/gtest.h>

#include <cmath>

#include "TilesFixtures.h"
#include "engine/core/Curve.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"

using namespace ambient;
using namespace ambient::tilestest;

namespace {

constexpr float DT = 0.02f;

float AngleToRest(const BlueTileController& tile, const BlueTileOrchestrator& o, const Quaternion& init) {
    return Quaternion::Angle(tile.GetTransform().LocalRotation(),
                             init * Quaternion::AngleAxis(o.OriginAngleDelta, Vector3(0, 0, 1)));
}

void WalkTracking(Wall& wall, float step, int frames) {
    for (int i = 0; i < frames; ++i) {
        wall.radar->temporalSpacialSmoothTracking.x += step;
        wall.Frames(1, DT);
    }
}

}  // namespace

// A viewer walking past spins the focused tiles in the walk direction; once they stand still the
// tiles spin on in that direction (the long way round where the rest angle is behind) and stop
// exactly at the rest angle, with speed and direction 0.
TEST(TileControllerTest, WalkThenStillSpinsWithTheWalkAndStopsAtTheRestAngle) {
    Wall wall;
    wall.Viewer(6, 3.0f);
    wall.Frames(175, DT);  // past the warm-up
    BlueTileController* tile = wall.Tile(0, 5);
    ASSERT_NE(tile, nullptr);
    const Quaternion init = tile->GetTransform().LocalRotation();
    const float start = tile->GetTransform().LocalEulerAngles().z;
    WalkTracking(wall, 0.01f, 50);  // velocity (last - current) < 0: spin direction -1
    EXPECT_EQ(tile->SpinDirection(), -1.0f);
    EXPECT_GT(tile->ColumnSpinSpeed(), 100.0f);
    float turned = Mathf::DeltaAngle(start, tile->GetTransform().LocalEulerAngles().z);
    EXPECT_LT(turned, -30.0f);

    // Still: the spin goes on for StateTimeBufferForChange, then winds down to the rest angle without
    // ever turning back.
    float last = tile->GetTransform().LocalEulerAngles().z;
    float travelled = 0.0f;
    for (int i = 0; i < 400; ++i) {
        wall.Frames(1, DT);
        const float now = tile->GetTransform().LocalEulerAngles().z;
        const float step = Mathf::DeltaAngle(last, now);
        ASSERT_LE(step, 1e-3f) << "frame " << i;
        travelled += step;
        last = now;
    }
    EXPECT_LT(travelled, -10.0f);
    EXPECT_EQ(AngleToRest(*tile, *wall.o, init), 0.0f);
    EXPECT_EQ(tile->ColumnSpinSpeed(), 0.0f);
    EXPECT_EQ(tile->SpinDirection(), 0.0f);
    for (int r = 0; r < wall.o->Rows(); ++r)
        for (int c = 0; c < wall.o->Cols(); ++c) {
            const Quaternion q = wall.Tile(r, c)->GetTransform().LocalRotation();
            ASSERT_TRUE(std::isfinite(q.x + q.y + q.z + q.w)) << r << "," << c;
        }
}

// With CenteredFocus only the peak column has focus, so only its tiles spin with the walk.
TEST(TileControllerTest, CenteredFocusSpinsOnlyThePeakColumn) {
    Wall wall;
    wall.o->CenteredFocus = true;
    wall.Viewer(6, 3.0f);
    wall.Frames(175, DT);
    std::vector<Quaternion> before;
    for (int c = 0; c < 11; ++c) before.push_back(wall.Tile(3, c)->GetTransform().LocalRotation());
    WalkTracking(wall, 0.01f, 20);
    ASSERT_EQ(wall.o->PeakCol, 5);
    for (int c = 0; c < 11; ++c) {
        const float moved = Quaternion::Angle(before[static_cast<size_t>(c)],
                                              wall.Tile(3, c)->GetTransform().LocalRotation());
        if (c == 5) {
            EXPECT_GT(moved, 5.0f);
        } else {
            EXPECT_EQ(moved, 0.0f) << c;
        }
    }
}

// A peak of exactly ReactionMaxDistanceToPeak sampled at the peak made the focus scale 0 / 0: the
// tile at the peak gets the full focus scale, and the star follows it without NaN.
TEST(TileControllerTest, FocusScaleAtAPeakEqualToTheFocusBandIsFull) {
    Wall wall;
    wall.o->EnableWave = true;
    wall.o->EnableFocusScale = true;
    wall.Viewer(6, 1.0f);  // presence max 1 = ReactionMaxDistanceToPeak; tile 5 samples exactly 1
    wall.Frames(200, DT);
    BlueTileController* tile = wall.Tile(2, 5);
    EXPECT_FLOAT_EQ(tile->TargetScale().x, 0.75f);
    EXPECT_FLOAT_EQ(tile->StarTransform()->LocalScale().x, 0.75f);
    for (int c = 0; c < 11; ++c) ASSERT_TRUE(std::isfinite(wall.Tile(2, c)->StarTransform()->LocalScale().x));
}

// A wave flip of D seconds turns the tile a quarter turn in fixed steps; with the star pulse on, the
// pulse advances the same clock and the flip ends after D / 2.
TEST(TileControllerTest, WaveFlipEndsAfterItsDurationOrHalfWithThePulse) {
    for (bool pulse : {false, true}) {
        Wall wall;
        wall.o->EnableWave = true;
        wall.o->StarScaleOnWave = pulse;
        wall.Frames(1, DT);
        BlueTileController* tile = wall.Tile(1, 1);
        const Quaternion start = tile->GetTransform().LocalRotation();
        tile->SwitchState(-1);
        tile->trigger(0.4f);
        int steps = 0;
        while (tile->isActive() && steps < 100) {
            wall.Frames(1, DT);
            ++steps;
        }
        // 0.4 s of 0.02 s steps, give or take the last step's rounding
        const int expected = pulse ? 10 : 20;
        EXPECT_GE(steps, expected) << pulse;
        EXPECT_LE(steps, expected + 1) << pulse;
        if (!pulse) {
            EXPECT_NEAR(Quaternion::Angle(start, tile->GetTransform().LocalRotation()), 90.0f, 0.01f);
        }
        tile->trigger(0.4f);  // ResetAll never starts an animation; trigger does
        EXPECT_TRUE(tile->isActive());
    }
}

// A flip far shorter than a step (a package's 1e-30) is done in one step: a quarter turn, no NaN.
TEST(TileControllerTest, AFlipShorterThanAStepEndsAtItsTargetInOneStep) {
    Wall wall;
    wall.o->EnableWave = true;
    wall.Frames(1, DT);
    BlueTileController* tile = wall.Tile(1, 1);
    const Quaternion start = tile->GetTransform().LocalRotation();
    tile->SwitchState(-1);
    tile->trigger(1e-30f);
    wall.Frames(3, DT);  // a fixed step or two
    EXPECT_FALSE(tile->isActive());
    const Quaternion end = tile->GetTransform().LocalRotation();
    ASSERT_FALSE(std::isnan(end.x) || std::isnan(end.y) || std::isnan(end.z) || std::isnan(end.w));
    EXPECT_NEAR(Quaternion::Angle(start, end), 90.0f, 0.01f);
    for (float t : {1.0f, 1.05f, 2e28f, 3e38f}) EXPECT_EQ(BlueTileController::Ease(t), 1.0f) << t;
}

// Both halves of a two-way wave reach the tiles of its start column in the same frame: the second
// request, arriving mid-flip, is dropped whole and the flip ends a quarter turn on, without a jump.
TEST(TileControllerTest, AFlipRequestDuringAFlipIsDroppedWhole) {
    Wall wall;
    wall.o->EnableWave = true;
    wall.Frames(1, DT);
    BlueTileController* tile = wall.Tile(3, 5);
    const Quaternion start = tile->GetTransform().LocalRotation();
    tile->SwitchState(-1);
    tile->trigger(0.4f);
    tile->SwitchState(-1);
    tile->trigger(0.4f);
    tile->SetStartPosition();
    wall.Frames(1, DT);
    EXPECT_LT(Quaternion::Angle(start, tile->GetTransform().LocalRotation()), 5.0f) << "no jump";
    wall.Frames(30, DT);
    EXPECT_FALSE(tile->isActive());
    EXPECT_NEAR(Quaternion::Angle(start, tile->GetTransform().LocalRotation()), 90.0f, 0.01f);
    tile->SwitchState(-1);  // the next flip goes back
    tile->trigger(0.4f);
    wall.Frames(30, DT);
    EXPECT_LT(Quaternion::Angle(start, tile->GetTransform().LocalRotation()), 0.01f);
}

TEST(TileControllerTest, ResetAllRestoresTheStarAtOnceWithoutAnimating) {
    Wall wall;
    wall.o->InitGlobalScale = 0.8f;
    wall.Frames(1, DT);
    BlueTileController* tile = wall.Tile(4, 7);
    tile->StarTransform()->SetLocalScale(Vector3(0.3f, 0.3f, 1));
    tile->ResetAll();
    EXPECT_FLOAT_EQ(tile->StarTransform()->LocalScale().x, 0.8f);
    EXPECT_FALSE(tile->isActive());
}

// A new rest angle (the zoom changed state) turns every tile there at 480 degrees a second.
TEST(TileControllerTest, ANewRestAngleTurnsTheTilesAt480DegreesASecond) {
    Wall wall;
    wall.Frames(160, DT);
    BlueTileController* tile = wall.Tile(0, 0);
    const Quaternion init = tile->GetTransform().LocalRotation();
    wall.o->OriginAngleDelta = 90.0f;
    wall.Frames(5, DT);
    EXPECT_NEAR(AngleToRest(*tile, *wall.o, init), 90.0f - 480.0f * 0.1f, 0.1f);
    wall.Frames(5, DT);
    EXPECT_EQ(AngleToRest(*tile, *wall.o, init), 0.0f);
}

// A tile that never spun has no recorded spin to wind down from (0 / 0 in the cubic ramp): its final
// approach runs at MinAdjustDistanceAngleSpeed and ends exactly at the rest angle.
TEST(TileControllerTest, FinalApproachWithoutARecordedSpinUsesTheMinimumSpeed) {
    Wall wall;
    wall.o->SpinEndEasing = Curve::Linear(0.4f, 100.0f, 1.0f, 0.0f);  // a 40-degree final approach
    wall.o->MinAdjustDistanceAngleSpeed = 20.0f;
    wall.Frames(160, DT);
    BlueTileController* tile = wall.Tile(2, 2);
    const Quaternion init = tile->GetTransform().LocalRotation();
    tile->GetTransform().SetLocalRotation(init * Quaternion::AngleAxis(30.0f, Vector3(0, 0, 1)));
    wall.Frames(50, DT);
    EXPECT_NEAR(tile->ResetDegreeTotal(), 40.0f, 0.01f);
    EXPECT_NEAR(AngleToRest(*tile, *wall.o, init), 10.0f, 0.5f);
    wall.Frames(40, DT);
    EXPECT_EQ(AngleToRest(*tile, *wall.o, init), 0.0f);
}

// Without an orchestrator a tile has no tuning to follow and holds its pose.
TEST(TileControllerTest, WithoutAnOrchestratorTilesSkipTheirUpdate) {
    Wall wall;
    wall.Viewer(6, 3.0f);
    wall.Frames(175, DT);
    BlueTileController* tile = wall.Tile(0, 5);
    const Quaternion before = tile->GetTransform().LocalRotation();
    wall.o->SetEnabled(false);
    EXPECT_EQ(BlueTileOrchestrator::Instance.Get(), nullptr);
    WalkTracking(wall, 0.01f, 30);
    EXPECT_EQ(tile->GetTransform().LocalRotation(), before);
    wall.o->SetEnabled(true);
    EXPECT_EQ(BlueTileOrchestrator::Instance.Get(), wall.o);
}
