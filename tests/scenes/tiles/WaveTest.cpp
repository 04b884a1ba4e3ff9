#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TilesFixtures.h"
#include "scenes/tiles/ParallelSpeedResilentController.h"

using namespace ambient;
using namespace ambient::tilestest;

namespace {

constexpr float DT = 0.02f;
constexpr int ROWS = 6, COLS = 11;

// A 6 × 11 grid of recording tiles and the orchestrator (for SpinDuration), without a spawner.
struct Grid {
    Wall wall{false};
    std::vector<std::string> journal;
    std::vector<RecordingTile*> tiles;
    std::vector<Handle<TileControllerBase>> handles;

    Grid() {
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLS; ++c) {
                auto* t = wall.rt.CreateObject("tile")->AddComponent<RecordingTile>();
                t->Configure(false, nullptr, Quaternion::Identity(), r, c, 192, 180);
                t->journal = &journal;
                tiles.push_back(t);
                handles.emplace_back(t);
            }
        wall.Frames(1, DT);
    }
    template <class Wave>
    Wave* MakeWave() {
        Wave* w = wall.rt.CreateObject("wave")->AddComponent<Wave>();
        w->Configure(ROWS, COLS, handles);
        return w;
    }
    void RunUntilIdle(const TileWaveBase& wave, double limit = 10.0) {
        for (int i = 0; i < std::lround(limit / DT) && wave.isActive(); ++i) wall.Frames(1, DT);
    }
    int Triggered() const {
        int n = 0;
        for (auto* t : tiles) n += t->triggers;
        return n;
    }
};

}  // namespace

// Started at the last column toward higher columns the wave has `rows` layers, each animating the one
// tile of that column in its row, from the top row down.
TEST(WaveTest, DiagonalWaveAtTheLastColumnWalksDownThatColumn) {
    Grid grid;
    auto* wave = grid.MakeWave<DiagonalWaveInSquare>();
    wave->startWave(ROWS - 1, COLS - 1, 10.0f, false, 0.0f, 0.04f, 0.04f, Vector2Int(1, 0));
    EXPECT_EQ(wave->TotalLayers(), ROWS);
    grid.RunUntilIdle(*wave);
    EXPECT_FALSE(wave->isActive());
    EXPECT_EQ(grid.journal, (std::vector<std::string>{"T5,10", "T4,10", "T3,10", "T2,10", "T1,10", "T0,10"}));
}

// Unguided, the shown distance is the fast frontier: one layer every minWaveSpeedFactor seconds, each
// tile animated for that long; every tile on the wave's side is flipped exactly once.
TEST(WaveTest, UnguidedDiagonalWaveFollowsTheFastFrontier) {
    Grid grid;
    auto* wave = grid.MakeWave<DiagonalWaveInSquare>();
    wave->startWave(ROWS - 1, 5, 5.0f, false, 0.0f, 0.04f, 0.04f, Vector2Int(1, 0));
    grid.wall.Frames(10, DT);  // 0.2 s: five layers of 0.04 s, less a frame of routine latency per layer
    EXPECT_GE(wave->distance(), 3.0f);
    EXPECT_LE(wave->distance(), 5.0f);
    EXPECT_EQ(wave->distance(), wave->AnimMaxDistance());
    grid.RunUntilIdle(*wave);
    for (auto* t : grid.tiles) {
        EXPECT_EQ(t->triggers, t->col >= 5 ? 1 : 0) << t->row << "," << t->col;
        EXPECT_EQ(t->switches, t->triggers);
        if (t->triggers) {
            EXPECT_FLOAT_EQ(t->lastDuration, 0.04f);
        }
    }
}

// A guided wave never runs ahead of its fast frontier and its speed never drops, whether the viewer
// walks ahead of it or back; walking ahead speeds it up, and its tiles flip for SpinDuration.
TEST(WaveTest, GuidedWaveKeepsBehindTheFastFrontAndOnlySpeedsUp) {
    for (float guideStep : {0.05f, -0.05f}) {
        Grid grid;
        auto* pid = grid.wall.rt.CreateObject("pid")->AddComponent<PIDController>();
        auto* wave = grid.MakeWave<DiagonalWaveInSquare>();
        wave->pidCtrl = pid;
        wave->startWave(ROWS - 1, 2, 2.0f, true, 0.3f, 0.04f, 0.5f, Vector2Int(1, 0));
        float guide = 2.0f, lastSpeed = wave->CurWaveSpeed();
        for (int i = 0; i < 500 && wave->isActive(); ++i) {
            guide += guideStep;
            wave->setGuidePos(guide);
            grid.wall.Frames(1, DT);
            ASSERT_LE(wave->distance(), wave->AnimMaxDistance()) << i;
            ASSERT_GE(wave->CurWaveSpeed(), lastSpeed) << i;
            ASSERT_TRUE(std::isfinite(wave->CurWaveSpeed()));
            lastSpeed = wave->CurWaveSpeed();
        }
        if (guideStep > 0) {
            EXPECT_GT(lastSpeed, 0.3f);
        }
        EXPECT_GT(grid.Triggered(), 0);
        for (auto* t : grid.tiles)
            if (t->triggers) {
                EXPECT_FLOAT_EQ(t->lastDuration, grid.wall.o->SpinDuration);
            }
    }
}

// A controller bounded or tuned at the float limits (a package's 3e38) drove the speed and the
// distance to inf, then NaN, and the layer index cast from it was undefined: both stay finite.
TEST(WaveTest, ControllerAtTheFloatLimitsKeepsTheGuidedWaveFinite) {
    struct Case {
        float outMin, outMax, pGain, dGain;
    } cases[] = {
        {3e38f, 3e38f, 1.0f, 0.0f},      // every output 3e38
        {-3e38f, 3e38f, 3e38f, -3e38f},  // inf - inf inside the controller
        {0.0f, 3e38f, 3e38f, 0.0f},
    };
    for (const Case& c : cases) {
        Grid grid;
        auto* pid = grid.wall.rt.CreateObject("pid")->AddComponent<PIDController>();
        pid->outMin = c.outMin;
        pid->outMax = c.outMax;
        pid->PGain = c.pGain;
        pid->DGain = c.dGain;
        auto* wave = grid.MakeWave<DiagonalWaveInSquare>();
        wave->pidCtrl = pid;
        wave->startWave(ROWS - 1, 2, 2.0f, true, 0.3f, 0.04f, 0.5f, Vector2Int(1, 0));
        for (int i = 0; i < 300 && wave->isActive(); ++i) {
            wave->setGuidePos(2.0f + 0.05f * static_cast<float>(i));
            grid.wall.Frames(1, DT);
            ASSERT_TRUE(std::isfinite(wave->distance())) << c.outMin << " " << c.pGain << " frame " << i;
            ASSERT_TRUE(std::isfinite(wave->CurWaveSpeed())) << c.outMin << " " << c.pGain << " frame " << i;
        }
        EXPECT_GT(grid.Triggered(), 0);
    }
}

// A start column outside the grid (the zoomed mapping can give one) touches only tiles on the grid
// and keeps the guided speed finite; under ASan a stray index would fail here.
TEST(WaveTest, WavesStartedOutsideTheGridAreHarmless) {
    for (int col : {-5, -1, COLS, 100})
        for (int dirX : {-1, 1})
            for (bool vertical : {false, true}) {
                Grid grid;
                TileWaveBase* wave;
                if (vertical) {
                    wave = grid.MakeWave<VerticalWave>();
                } else {
                    auto* d = grid.MakeWave<DiagonalWaveInSquare>();
                    d->pidCtrl = grid.wall.rt.CreateObject("pid")->AddComponent<PIDController>();
                    d->setGuidePos(static_cast<float>(col));
                    wave = d;
                }
                wave->startWave(ROWS - 1, col, static_cast<float>(col), !vertical, 0.3f, 0.04f, 0.5f,
                                Vector2Int(dirX, 0));
                grid.RunUntilIdle(*wave, 30.0);
                EXPECT_FALSE(wave->isActive()) << col << " " << dirX << " " << vertical;
                EXPECT_TRUE(std::isfinite(wave->distance()));
                if (!vertical) {
                    EXPECT_TRUE(std::isfinite(static_cast<DiagonalWaveInSquare*>(wave)->CurWaveSpeed()));
                }
                // Clamped to the edge column, the wave sweeps from there.
                EXPECT_GT(grid.Triggered(), 0) << col << " " << dirX << " " << vertical;
            }
}

// The vertical wave flips whole columns from the start column to the edge, half a flip apart, each
// tile from its current pose; it ends half a flip after the last column.
TEST(WaveTest, VerticalWaveSweepsWholeColumnsToTheEdge) {
    Grid grid;
    auto* wave = grid.MakeWave<VerticalWave>();
    wave->startWave(ROWS - 1, 3, 3.0f, true, 0.3f, 0.04f, 0.5f, Vector2Int(-1, 0));
    double t = 0;
    while (wave->isActive() && t < 10) {
        grid.wall.Frames(1, DT);
        t += DT;
    }
    // 4 columns and a last half flip of SpinDuration 0.4, each wait ending on a frame boundary
    EXPECT_GE(t, 5 * 0.2 - 1e-6);
    EXPECT_LE(t, 5 * (0.2 + DT) + 1e-6);
    for (auto* tile : grid.tiles) {
        EXPECT_EQ(tile->triggers, tile->col <= 3 ? 1 : 0);
        EXPECT_EQ(tile->startPositions, tile->triggers);
        EXPECT_EQ(tile->switches, 0);
    }
    EXPECT_EQ(grid.journal.front(), "T5,3") << "the top row first";
}

// Sideways speed above the threshold weakens the inner speed down to 0, never past it.
TEST(WaveTest, ParallelSpeedControllerWeakensWithoutReversing) {
    struct Case {
        float inner, sideways, expected;
    } cases[] = {
        {2.0f, 0.0f, 2.0f},                           // no sideways movement
        {2.0f, 0.005f, 2.0f},                         // below the threshold
        {2.0f, 0.05f, 1.5f},                          // 2 - 10 × 0.05
        {-2.0f, -0.05f, -1.5f}, {0.3f, 0.05f, 0.0f},  // outweighed: 0, not -0.2
        {-0.3f, 0.05f, 0.0f},
    };
    Wall wall(false);
    Runtime::CurrentScope scope(wall.rt);
    wall.Frames(1, DT);
    auto* parallel = wall.rt.CreateObject("parallel")->AddComponent<ParallelSpeedResilentController>();
    parallel->_controller = wall.zoomSpeed;
    parallel->_resilentPower = 10.0f;
    parallel->_speedThreshold = 0.01f;
    for (const Case& c : cases) {
        wall.zoomSpeed->speed = c.inner;
        wall.o->PresenceVelocity = Vector2(c.sideways, 0);
        EXPECT_FLOAT_EQ(std::fabs(parallel->GetSpeed()), std::fabs(c.expected))
            << c.inner << " " << c.sideways;
        if (c.expected != 0.0f) {
            EXPECT_EQ(parallel->GetSpeed() > 0, c.expected > 0);
        }
    }
    const int resets = wall.zoomSpeed->resets;
    parallel->Reset();
    EXPECT_EQ(wall.zoomSpeed->resets, resets + 1);
}
