#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TilePackageHost.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/tiles/BlueTileController.h"
#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/BlueTileSpawner.h"
#include "scenes/tiles/DiagonalWaveInSquare.h"
#include "scenes/tiles/TilesTypes.h"
#include "signal/SignalTypes.h"

using namespace ambient;

namespace {

// The blue-tiles package through the host bridge as the device runs it, fed by the radar simulator.
class BlueWall : public ambient::tilestest::TilePackageHost {
public:
    BlueWall() : TilePackageHost("blue-tiles", 9) {
        o = app.GetRuntime().FindObjectOfType<BlueTileOrchestrator>();
        spawner = app.GetRuntime().FindObjectOfType<BlueTileSpawner>();
        if (spawner)
            for (auto& h : spawner->Tiles) {
                tiles.push_back(dynamic_cast<BlueTileController*>(h.Get()));
                init.push_back(tiles.back()->GetTransform().LocalRotation());
            }
    }

    // Runs the scenario for `seconds`, checking for NaN and calling `each` after every frame.
    void Run(const char* scenario, double seconds, const std::function<void()>& each = {}) {
        TilePackageHost::Run(scenario, seconds, [&] {
            ExpectFinite();
            if (each) each();
        });
    }
    float AngleToRest(size_t i) const {
        return Quaternion::Angle(tiles[i]->GetTransform().LocalRotation(),
                                 init[i] * Quaternion::AngleAxis(o->OriginAngleDelta, Vector3(0, 0, 1)));
    }
    void ExpectFinite() {
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Quaternion q = tiles[i]->GetTransform().LocalRotation();
            const Vector3 s = tiles[i]->StarTransform()->LocalScale();
            if (!std::isfinite(q.x + q.y + q.z + q.w + s.x + s.y + tiles[i]->ColumnSpinSpeed())) {
                ADD_FAILURE() << "NaN at tile " << i << " at " << t;
                nanSeen = true;
            }
        }
        if (!std::isfinite(o->PresenceVelocity.x + o->GlobalScale + o->GetDepthScale().x +
                           o->OriginAngleDelta))
            ADD_FAILURE() << "NaN in the orchestrator at " << t;
    }

    BlueTileOrchestrator* o = nullptr;
    BlueTileSpawner* spawner = nullptr;
    std::vector<BlueTileController*> tiles;
    std::vector<Quaternion> init;
    bool nanSeen = false;
};

}  // namespace

// 66 tiles, row-major from the bottom row, at their places; angles alternate by column and the circles
// of odd tiles are mirrored.
TEST(TilesEndToEndTest, TheWallHasSixtySixTilesInPlace) {
    BlueWall wall;
    ASSERT_NE(wall.o, nullptr);
    ASSERT_EQ(wall.tiles.size(), 66u);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 11; ++j) {
            const BlueTileController* tile = wall.tiles[static_cast<size_t>(i * 11 + j)];
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->tileRow, i);
            EXPECT_EQ(tile->tileCol, j);
            const Transform& tr = tile->GetTransform();
            EXPECT_NEAR(tr.Position().x, 6.0f + 192.0f * j, 1e-3f);
            EXPECT_NEAR(tr.Position().y, 90.0f + 180.0f * i, 1e-3f);
            EXPECT_NEAR(tr.LocalEulerAngles().z, j % 2 ? 270.0f : 90.0f, 1e-3f);
            EXPECT_EQ(tr.Find("tileCircle")->LocalScale().y, (i + j) % 2 ? -1.0f : 1.0f);
        }
}

// Walking past spins the tiles in front of the viewer in the walk direction; standing still, they
// wind down and stop exactly at the rest angle. No value anywhere becomes NaN.
TEST(TilesEndToEndTest, WalkThenStillSpinsWithTheWalkAndStopsAtTheRestAngle) {
    BlueWall wall;
    ASSERT_EQ(wall.tiles.size(), 66u);
    wall.Run("sim:empty", 3.0);
    std::vector<float> minDirection(66, 0.0f), maxDirection(66, 0.0f);
    int spinning = 0;
    float maxScale = 0.0f;
    auto watch = [&] {
        maxScale = std::max(maxScale, wall.o->GetDepthScale().x);
        for (size_t i = 0; i < 66; ++i) {
            const BlueTileController* tile = wall.tiles[i];
            if (tile->ColumnSpinSpeed() > 1.0f && !tile->isActive()) {
                minDirection[i] = std::min(minDirection[i], tile->SpinDirection());
                maxDirection[i] = std::max(maxDirection[i], tile->SpinDirection());
            }
        }
    };
    wall.Run("sim:walk", 3.2, watch);  // in from the left, toward higher columns
    for (size_t i = 0; i < 66; ++i) spinning += minDirection[i] < 0.0f;
    EXPECT_GT(spinning, 3);
    // The walker's range closes from 3.6 m at the edge to 2.5 m in front, so the wall may lean in a
    // little, but walking past never brings the close-up.
    EXPECT_LT(maxScale, wall.o->_approachStartScale);
    EXPECT_EQ(wall.o->DepthStateMachine()->CurrentState(), TileDepthState::Normal);
    // The viewer stops (a little to the right, where the still scene stands). The tracking point
    // settles over a second or two, the spin goes on for StateTimeBufferForChange, then each tile
    // winds down in its direction, the long way round where its rest angle is behind it.
    wall.Run("sim:still", 8.0, watch);
    for (size_t i = 0; i < 66; ++i) {
        EXPECT_EQ(wall.AngleToRest(i), 0.0f) << "tile " << i;
        EXPECT_EQ(wall.tiles[i]->ColumnSpinSpeed(), 0.0f) << "tile " << i;
    }
    for (size_t i = 0; i < 66; ++i)
        EXPECT_LE(maxDirection[i], 0.0f) << "tile " << i << " spun against the walk";
    EXPECT_FALSE(wall.nanSeen);
}

// A viewer arriving and standing still: one two-way wave flips every tile once, layer by layer away
// from the viewer's column toward both edges, the top row first. (The package's second, trailing
// waves are switched off here to see the first one alone.)
TEST(TilesEndToEndTest, ArrivalFlipsEveryTileOnceFromTheViewersColumnOutward) {
    BlueWall wall;
    ASSERT_EQ(wall.tiles.size(), 66u);
    wall.Run("sim:empty", 3.0);
    for (const char* name : {"Waves/Left Second", "Waves/Right Second"})
        wall.app.GetRuntime()
            .Find("Waves")
            ->FindChild(std::string(name).substr(6))
            ->GetComponent<DiagonalWaveInSquare>()
            ->SetEnabled(false);
    std::vector<int> flips(66, 0);
    std::vector<double> firstFlip(66, -1.0);
    std::vector<bool> was(66, false);
    int startCol = -1;
    auto* left = wall.o->FirstWaveLeft.Get();
    auto* right = wall.o->FirstWaveRight.Get();
    wall.Run("sim:still", 3.5, [&] {
        if (startCol < 0 && (left->isActive() || right->isActive()))
            startCol = static_cast<DiagonalWaveInSquare*>(left->isActive() ? left : right)->TriggerCol();
        for (size_t i = 0; i < 66; ++i) {
            const bool now = wall.tiles[i]->isActive();
            if (now && !was[i]) {
                ++flips[i];
                if (firstFlip[i] < 0) firstFlip[i] = wall.t;
            }
            was[i] = now;
        }
    });
    ASSERT_GE(startCol, 3);
    ASSERT_LE(startCol, 7);
    for (size_t i = 0; i < 66; ++i) EXPECT_EQ(flips[i], 1) << "tile " << i;
    // Layer of a tile: its distance from the start column plus its depth below the top row.
    for (size_t i = 0; i < 66; ++i)
        for (size_t k = 0; k < 66; ++k) {
            const int li = std::abs(static_cast<int>(i % 11) - startCol) + 5 - static_cast<int>(i / 11);
            const int lk = std::abs(static_cast<int>(k % 11) - startCol) + 5 - static_cast<int>(k / 11);
            if (li < lk) {
                EXPECT_LE(firstFlip[i], firstFlip[k]) << i << " before " << k;
            }
        }
    EXPECT_FALSE(wall.nanSeen);
}

// Walking up to the screen zooms the wall in: scale, offset, rest angle and radar mapping reach the
// near end of the approach band, and every tile turns to the new rest angle; stepping back zooms out
// to where it began.
TEST(TilesEndToEndTest, ApproachZoomsInAndStepsBackOut) {
    BlueWall wall;
    ASSERT_EQ(wall.tiles.size(), 66u);
    wall.Run("sim:empty", 3.0);
    const BlueTileOrchestrator& o = *wall.o;
    auto offset = [&] { return o._depthOffsetTransform->GetTransform().Position().y; };
    float peakScale = 0.0f, lastScale = 1.0f, largestStep = 0.0f;
    auto smooth = [&] {
        const float s = o.GetDepthScale().x;
        peakScale = std::max(peakScale, s);
        largestStep = std::max(largestStep, std::fabs(s - lastScale));
        lastScale = s;
    };
    // The simulated viewer walks in from 5 m to 1.2 m over 6.3 s, stands 2 s, walks back out;
    // standing close, the resilience slowly pulls the zoom back, so the near end is checked on the way in.
    const double start = wall.t;
    bool checkedNear = false;
    wall.Run("sim:approach", 15.0, [&] {
        smooth();
        if (checkedNear || wall.t - start < 6.0) return;  // 1.4 m from the screen
        checkedNear = true;
        EXPECT_EQ(o.DepthStateMachine()->CurrentState(), TileDepthState::Approach);
        EXPECT_FLOAT_EQ(o.GetDepthScale().x, o._approachEndScale);
        EXPECT_FLOAT_EQ(o.GetDepthScale().y, o._approachEndScale);
        EXPECT_FLOAT_EQ(offset(), o._approachEndOffset);
        EXPECT_FLOAT_EQ(o.OriginAngleDelta, o._approachRotationOrigin);
        const Vector3 mapper = o.radarDataPositionMapper->myPosition;
        EXPECT_FLOAT_EQ(mapper.x, (1920.0f - 1920.0f / 2.0f) * 0.5f * 2.0f);
        EXPECT_FLOAT_EQ(mapper.y, (1080.0f - 1080.0f / 2.0f) * 0.5f * 2.0f);
        for (size_t i = 0; i < 66; ++i) EXPECT_LT(wall.AngleToRest(i), 0.01f) << "tile " << i;
    });
    ASSERT_TRUE(checkedNear);
    EXPECT_EQ(o.DepthStateMachine()->CurrentState(), TileDepthState::Normal);
    EXPECT_FLOAT_EQ(o.GetDepthScale().x, o._normalStartScale);
    EXPECT_FLOAT_EQ(offset(), o._normalStartOffset);
    EXPECT_FLOAT_EQ(o.OriginAngleDelta, 0.0f);
    EXPECT_EQ(o.radarDataPositionMapper->myPosition, Vector3(0, 0, 0));
    EXPECT_LT(largestStep, 0.05f) << "the zoom moves smoothly, never in jumps";
    EXPECT_FLOAT_EQ(peakScale, 2.0f);
    EXPECT_FALSE(wall.nanSeen);
}
