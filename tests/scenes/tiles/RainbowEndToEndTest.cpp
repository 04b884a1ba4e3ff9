#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TilePackageHost.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "host/AmbientApp.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/tiles/RainbowSmallTileController.h"
#include "scenes/tiles/RainbowTileSpawner.h"
#include "scenes/tiles/TileOrchestrator.h"
#include "scenes/tiles/TilesTypes.h"
#include "signal/SignalTypes.h"

using namespace ambient;

namespace {

constexpr float DT = tilestest::TilePackageHost::DT;

// The rainbow-tiles package through the host bridge as the device runs it, fed by the radar
// simulator.
class RainbowWall : public tilestest::TilePackageHost {
public:
    RainbowWall() : TilePackageHost("rainbow-tiles", 11) {
        o = app.GetRuntime().FindObjectOfType<TileOrchestrator>();
        spawner = app.GetRuntime().FindObjectOfType<RainbowTileSpawner>();
        app.Frame(DT);  // the spawner's first frame
        if (spawner)
            for (auto& h : spawner->Tiles)
                tiles.push_back(dynamic_cast<RainbowSmallTileController*>(h.Get()));
    }

    double Now() { return app.GetRuntime().GetClock().Now(); }

    // Runs the scenario for `seconds`, calling `each` after every frame.
    void Run(const char* scenario, double seconds, const std::function<void()>& each = {}) {
        RadarFeed feed = RadarFeed::Open(scenario);
        const double start = Now();
        for (const double end = start + seconds; Now() < end;) {
            while (feed.Due(Now() - start))
                app.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
            app.Frame(DT);
            if (each) each();
        }
    }
    RainbowSmallTileController* Tile(int row, int col) const {
        return tiles[static_cast<size_t>(row * 10 + col)];
    }

    TileOrchestrator* o = nullptr;
    RainbowTileSpawner* spawner = nullptr;
    std::vector<RainbowSmallTileController*> tiles;
};

}  // namespace

// 60 tiles of 192 × 180 cover the screen row-major from the bottom, each with its own animator and
// its shape's: 120 animators.
TEST(RainbowEndToEndTest, SixtyTilesWithTheirShapesCoverTheScreen) {
    RainbowWall wall;
    ASSERT_NE(wall.o, nullptr);
    ASSERT_EQ(wall.tiles.size(), 60u);
    const auto animators = wall.app.GetRuntime().FindObjectsOfType<Animator>();
    EXPECT_EQ(animators.size(), 120u);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 10; ++j) {
            const RainbowSmallTileController* t = wall.Tile(i, j);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->GetTransform().Position(), Vector3(192.0f * j, 180.0f * i, 0));
            ASSERT_NE(t->Shape(), nullptr);
            ASSERT_NE(t->TileAnimator(), nullptr);
        }
}

// A viewer standing in front: the tiles in front of them move on one state a second, the change
// reaching the top row before the bottom one; when they have gone, ten seconds after the last
// presence every tile is sent to state 0, once.
TEST(RainbowEndToEndTest, StandingViewerStepsTilesAndAbsenceRestsThemOnce) {
    RainbowWall wall;
    ASSERT_EQ(wall.tiles.size(), 60u);
    wall.Run("sim:empty", 3.0);
    for (auto* t : wall.tiles) ASSERT_EQ(t->StateSwitches(), 1);  // the first, empty frames
    std::vector<std::vector<double>> targetChanges(60);
    std::vector<std::vector<double>> shownChanges(60);
    std::vector<int> target(60, 0), shown(60, 0);
    auto watch = [&] {
        for (size_t i = 0; i < 60; ++i) {
            if (wall.tiles[i]->targetState != target[i]) targetChanges[i].push_back(wall.Now());
            if (wall.tiles[i]->currentState != shown[i]) shownChanges[i].push_back(wall.Now());
            target[i] = wall.tiles[i]->targetState;
            shown[i] = wall.tiles[i]->currentState;
        }
    };
    wall.Run("sim:still", 5.0, watch);
    int stepping = 0;
    for (int col = 0; col < 10; ++col) {
        const auto& bottom = targetChanges[static_cast<size_t>(col)];
        if (bottom.size() < 3) continue;
        ++stepping;
        SCOPED_TRACE(col);
        // One state per second while they stand: 0 → 1 → 2 → 0 ...
        for (size_t k = 1; k < bottom.size(); ++k) EXPECT_GE(bottom[k] - bottom[k - 1], 1.0 - 1e-6);
        EXPECT_LE(bottom[1] - bottom[0], 1.0 + 2 * DT);
        // Shown half a second later at the bottom row, a twelfth of a second at the top.
        const auto& topShown = shownChanges[static_cast<size_t>(50 + col)];
        const auto& bottomShown = shownChanges[static_cast<size_t>(col)];
        ASSERT_FALSE(topShown.empty());
        ASSERT_FALSE(bottomShown.empty());
        EXPECT_NEAR(bottomShown[0] - bottom[0], 0.5, 2 * DT);
        EXPECT_NEAR(topShown[0] - targetChanges[static_cast<size_t>(50 + col)][0], 0.5 / 6.0, 2 * DT);
        EXPECT_LT(topShown[0], bottomShown[0]);
    }
    EXPECT_GE(stepping, 1);
    EXPECT_LE(stepping, 4) << "only the tiles in front of the viewer";

    std::vector<double> switched(60, -1.0);
    wall.Run("sim:empty", 14.0, [&] {
        for (size_t i = 0; i < 60; ++i)
            if (switched[i] < 0 && wall.tiles[i]->StateSwitches() > 1) switched[i] = wall.Now();
    });
    const double last = wall.o->TimeSinceLastPresence;
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(wall.tiles[i]->StateSwitches(), 2) << i;
        EXPECT_NEAR(switched[i], last + 10.0, 2 * DT) << i;
        EXPECT_EQ(wall.tiles[i]->currentState, 0) << i;
    }
}

// A viewer arriving after a quiet spell: the wave front starts on the viewer's half and crosses the
// wall, every tile firing "peak" once as it passes, in the order it reaches them.
TEST(RainbowEndToEndTest, ArrivalFrontFiresEachTilesPeakOnceFromTheViewersSide) {
    RainbowWall wall;
    ASSERT_EQ(wall.tiles.size(), 60u);
    wall.Run("sim:empty", 10.5);
    for (auto* t : wall.tiles) ASSERT_EQ(t->PeaksFired(), 0);
    int firstColumn = -1;
    float start = 0.0f;
    std::vector<double> fired(60, -1.0);
    MapSource* presence = wall.o->presenceMap.Get();
    wall.Run("sim:still", 5.0, [&] {
        if (firstColumn < 0 && wall.o->foundPresence) {
            for (int i = 0; i < presence->GetWidth(); ++i) {
                const float v = presence->ReadValue(i, 0);
                if (v != 0.0f && v != presence->GetMaxValue()) {
                    firstColumn = i;
                    break;
                }
            }
            start = wall.o->waveEffectStartLocationX;
        }
        for (size_t i = 0; i < 60; ++i)
            if (fired[i] < 0 && wall.tiles[i]->PeaksFired() > 0) fired[i] = wall.Now();
    });
    ASSERT_GE(firstColumn, 0);
    EXPECT_EQ(start, firstColumn < 6 ? 0.0f : 1920.0f);
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(wall.tiles[i]->PeaksFired(), 1) << i;
        EXPECT_EQ(wall.tiles[i]->TileAnimator()->GetBool("peak_direction_left"), start > 960.0f) << i;
    }
    // Along each row the front reaches the tiles in turn from its start.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col + 1 < 10; ++col) {
            const double a = fired[static_cast<size_t>(row * 10 + col)];
            const double b = fired[static_cast<size_t>(row * 10 + col + 1)];
            if (start < 960.0f) {
                EXPECT_LE(a, b) << row << "," << col;
            } else {
                EXPECT_GE(a, b) << row << "," << col;
            }
        }
}
