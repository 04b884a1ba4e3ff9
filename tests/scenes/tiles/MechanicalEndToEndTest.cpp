#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TilePackageHost.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "radar/RadarData.h"
#include "scenes/tiles/MechanicalTileSpawner.h"
#include "scenes/tiles/TileAnimate.h"
#include "scenes/tiles/TileConfigs.h"

using namespace ambient;

namespace {

constexpr float DT = ambient::tilestest::TilePackageHost::DT;

float Shown(float degrees) {
    return Mathf::DeltaAngle(0.0f, degrees);
}

// The mechanical-tiles package through the host bridge as the device runs it, fed by the simulator.
class MechanicalWall : public ambient::tilestest::TilePackageHost {
public:
    MechanicalWall() : TilePackageHost("mechanical-tiles", 11) {
        Runtime& rt = app.GetRuntime();
        c = rt.FindObjectOfType<TileConfigs>();
        spawner = rt.FindObjectOfType<MechanicalTileSpawner>();
        if (Transform* box = spawner ? spawner->GetTransform().Find("container") : nullptr)
            for (Transform* tile : box->Children())
                tiles.push_back(tile->GetSceneObject().GetComponent<TileAnimate>());
    }

    // Whether tile k's pixel of the image its slide shows now is set, read from the package's image.
    bool Pixel(size_t k) const {
        const Slide* slide = c->SlideAt(tiles[k]->currentSlideIndex);
        if (!slide || slide->images.empty()) return false;
        const auto& image = slide->images[static_cast<size_t>(c->currentImageIndex) % slide->images.size()];
        return TileAnimate::PixelSet(*image, tiles[k]->mapLocation, c->pixelScale, c->pixelOffset);
    }
    // Frames without radar frames: the room is empty and the feed silent.
    void Idle(double seconds, float dt, const std::function<void()>& each) {
        for (const double end = t + seconds; t < end; t += dt) {
            app.Frame(dt);
            each();
        }
    }
    // Holds the current image and slide: no image changes and no new ring.
    void Freeze() {
        for (Slide& s : c->slides) s.timePerImage = 1e6f;
        c->timeUntilImageChange = 1e6f;
        c->circleWaveRepeatRate = 1e6f;
    }
    double Now() { return app.GetRuntime().GetClock().Now(); }

    TileConfigs* c = nullptr;
    MechanicalTileSpawner* spawner = nullptr;
    std::vector<TileAnimate*> tiles;
};

}  // namespace

// 100 copies, 10 × 10 from the lower left corner, each at the centre of its 192 × 108 cell of the frame.
TEST(MechanicalEndToEndTest, HundredTilesKeepTheirWorldPositions) {
    MechanicalWall wall;
    ASSERT_NE(wall.c, nullptr);
    ASSERT_EQ(wall.tiles.size(), 100u);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const TileAnimate* tile = wall.tiles[static_cast<size_t>(i * 10 + j)];
            ASSERT_NE(tile, nullptr);
            const Vector3 p = tile->GetTransform().Position();
            EXPECT_NEAR(p.x, 96.0f + 192.0f * i, 1e-3f);
            EXPECT_NEAR(p.y, 54.0f + 108.0f * j, 1e-3f);
            EXPECT_NEAR(tile->mapLocation.x, (96.0f + 192.0f * i) / 1920.0f, 1e-6f);
            EXPECT_TRUE(tile->inRow1);
        }
}

// In an empty room, with the picture held: exactly the tiles whose pixel is red show their back face;
// the next image flips the changed ones, and those going unset tip on forward over the top.
TEST(MechanicalEndToEndTest, RedPixelsFlipExactlyTheirTilesAndUnsetOnesTipForward) {
    MechanicalWall wall;
    ASSERT_EQ(wall.tiles.size(), 100u);
    wall.Freeze();
    wall.c->currentSlideIndex = 0;  // the heart: the large one, then the small one inside it
    wall.c->currentImageIndex = 0;
    for (TileAnimate* tile : wall.tiles) tile->currentSlideIndex = 0;
    wall.Run("sim:empty", 3.0);
    int set = 0;
    std::vector<bool> before(100);
    for (size_t k = 0; k < 100; ++k) {
        before[k] = wall.Pixel(k);
        set += before[k];
        EXPECT_NEAR(std::fabs(Shown(wall.tiles[k]->rotation)), before[k] ? 180.0f : 0.0f, 0.5f) << k;
    }
    EXPECT_GT(set, 20);
    EXPECT_LT(set, 80);

    std::vector<float> travelled(100, 0.0f), previous(100);
    for (size_t k = 0; k < 100; ++k) previous[k] = wall.tiles[k]->rotation;
    ++wall.c->currentImageIndex;
    wall.Run("sim:empty", 3.0, [&] {
        for (size_t k = 0; k < 100; ++k) {
            travelled[k] += Mathf::DeltaAngle(previous[k], wall.tiles[k]->rotation);
            previous[k] = wall.tiles[k]->rotation;
        }
    });
    int unset = 0;
    for (size_t k = 0; k < 100; ++k) {
        const bool now = wall.Pixel(k);
        EXPECT_NEAR(std::fabs(Shown(wall.tiles[k]->rotation)), now ? 180.0f : 0.0f, 0.5f) << k;
        // Unset → set tips forward as always; set → unset goes on forward instead of back.
        EXPECT_NEAR(travelled[k], before[k] != now ? 180.0f : 0.0f, 0.5f) << k;
        unset += before[k] && !now;
    }
    EXPECT_GT(unset, 5);
}

// A viewer arrives and stands: at least five tiles are in range, a ring starts where the tracking
// point is and reaches each tile when its radius does; the tiles in range end a quarter over.
TEST(MechanicalEndToEndTest, StillViewerStartsARingFromWhereTheyStandAndTipsTheTilesInRange) {
    MechanicalWall wall;
    ASSERT_EQ(wall.tiles.size(), 100u);
    wall.Freeze();
    wall.Run("sim:empty", 2.0);
    ASSERT_FALSE(wall.c->havePresence);
    double arrived = -1.0;
    Vector2 centre;
    std::vector<float> atArrival(100);
    std::vector<bool> everInRange(100, false);
    std::vector<double> reached(100, -1.0);
    size_t mostInRange = 0;
    wall.Run("sim:still", 6.0, [&] {
        mostInRange = std::max(mostInRange, wall.c->tilesWithDepth.size());
        for (const TileAnimate* tile : wall.c->tilesWithDepth)
            everInRange[static_cast<size_t>(tile->indexInParent)] = true;
        if (arrived < 0.0 && wall.c->havePresence) {
            arrived = wall.c->circleWaveStartTime;
            centre = wall.c->circleWaveLocation;
            EXPECT_EQ(centre, RadarData::radarData.Get()->temporalSpacialSmoothTracking);
            for (size_t k = 0; k < 100; ++k) atArrival[k] = wall.tiles[k]->rotation;
        } else if (arrived >= 0.0) {
            // The band tips a tile toward its other face: well under way two frames in.
            for (size_t k = 0; k < 100; ++k)
                if (reached[k] < 0.0 &&
                    std::fabs(Mathf::DeltaAngle(atArrival[k], wall.tiles[k]->rotation)) > 10.0f)
                    reached[k] = wall.Now();
        }
    });
    ASSERT_GE(arrived, 0.0) << "no presence";
    EXPECT_GE(mostInRange, 5u);
    EXPECT_TRUE(wall.c->havePresence);
    EXPECT_DOUBLE_EQ(wall.c->circleWaveStartTime, arrived);  // one arrival, one ring
    int ringed = 0;
    for (size_t k = 0; k < 100; ++k) {
        if (everInRange[k]) continue;  // those tip a quarter over on arrival
        const Vector2 m = wall.tiles[k]->mapLocation;
        const float d = std::hypot(centre.x - m.x, 0.5625f * (centre.y - m.y));
        const double due = arrived + d / wall.c->circleWaveGrowthSpeed;
        if (due > wall.Now() - 0.5) continue;  // the ring has not passed it yet
        ASSERT_GE(reached[k], 0.0) << "tile " << k << " at " << d;
        EXPECT_GE(reached[k], due) << "tile " << k;
        EXPECT_LE(reached[k], due + 3 * DT) << "tile " << k;
        ++ringed;
    }
    EXPECT_GT(ringed, 30);
    ASSERT_GE(wall.c->tilesWithDepth.size(), 5u);
    for (const TileAnimate* tile : wall.c->tilesWithDepth)
        EXPECT_NEAR(std::fabs(Shown(tile->rotation - 90.0f)), 0.0f, 2.0f) << tile->indexInParent;
}

// With nobody there the slides go round, one every repeat time, each brought in by a ring from a point
// three field widths off; the tiles take up the new slide as the ring passes them.
TEST(MechanicalEndToEndTest, EmptyRoomCyclesTheSlides) {
    MechanicalWall wall;
    ASSERT_EQ(wall.tiles.size(), 100u);
    const int slides = static_cast<int>(wall.c->slides.size());
    ASSERT_GE(slides, 2);
    std::vector<int> seen;
    seen.push_back(wall.c->currentSlideIndex);
    wall.Run("sim:empty", wall.c->circleWaveRepeatRate * (slides + 1) + 1.0, [&] {
        if (seen.back() != wall.c->currentSlideIndex) {
            seen.push_back(wall.c->currentSlideIndex);
            EXPECT_NEAR(wall.c->circleWaveLocation.Magnitude(), 3.0f, 1e-4f);
        }
    });
    ASSERT_GE(seen.size(), static_cast<size_t>(slides + 1));
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], (seen[k - 1] + 1) % slides);
    // Once the last ring has crossed the wall every tile shows the current slide.
    wall.Freeze();
    wall.Run("sim:empty", 8.0);
    for (const TileAnimate* tile : wall.tiles) EXPECT_EQ(tile->currentSlideIndex, wall.c->currentSlideIndex);
}

// A week of frames, people coming and going: every angle stays within a couple of turns.
TEST(MechanicalEndToEndTest, AfterAWeekTheAnglesAreBounded) {
    MechanicalWall wall;
    ASSERT_EQ(wall.tiles.size(), 100u);
    float worstTip = 0.0f, worstTurn = 0.0f;
    auto watch = [&] {
        for (const TileAnimate* tile : wall.tiles) {
            worstTip = std::max(worstTip, std::fabs(tile->rotation));
            worstTurn = std::max(worstTurn, std::fabs(tile->turn));
            ASSERT_TRUE(std::isfinite(tile->rotation + tile->turn + tile->turnVelocity));
        }
    };
    // A day is a visit and then an empty room, its hours in frames of 0.4 s (shorter than any image,
    // so the images keep their pace): over half a million flips of the busiest tiles. Under the
    // address sanitizer a day (the same code, ten times slower) checks memory; the week is the
    // ordinary build's.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int DAYS = 1;
#else
    constexpr int DAYS = 7;
#endif
    for (int day = 0; day < DAYS; ++day) {
        wall.Run("sim:walk", 12.0, watch);
        wall.Run("sim:still", 6.0, watch);
        wall.Idle(86400.0 - 18.0, 0.4f, watch);
    }
    EXPECT_GT(wall.Now(), DAYS * 86400.0);
    EXPECT_LT(worstTip, 720.0f);
    EXPECT_LT(worstTurn, 720.0f);
    for (const TileAnimate* tile : wall.tiles) EXPECT_LE(std::abs(tile->nextTargetRotationOffset), 1);
}
