#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TilesFixtures.h"
#include "engine/core/Mathf.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "radar/RadarTypes.h"
#include "scenes/tiles/MechanicalTileSpawner.h"
#include "scenes/tiles/TileAnimate.h"
#include "scenes/tiles/TileConfigs.h"
#include "scenes/tiles/TileRig.h"
#include "scenes/tiles/TilesTypes.h"

using namespace ambient;
using ambient::tilestest::GridMap;

namespace {

constexpr float DT = 1.0f / 30.0f;
constexpr int N = 10;

// A tip angle as the pose shows it, in [-180, 180).
float Shown(float degrees) {
    return Mathf::DeltaAngle(0.0f, degrees);
}

// An image of `set` pixels (column, row from the top) in pure red on blue, the rest `other`.
std::shared_ptr<Texture> Image(int w, int h, const std::vector<std::pair<int, int>>& set,
                               std::array<std::uint8_t, 4> on = {255, 0, 0, 255},
                               std::array<std::uint8_t, 4> other = {0, 0, 255, 255}) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < 4; ++k) px[static_cast<size_t>(i * 4 + k)] = other[static_cast<size_t>(k)];
    for (auto [x, y] : set)
        for (int k = 0; k < 4; ++k) px[static_cast<size_t>((y * w + x) * 4 + k)] = on[static_cast<size_t>(k)];
    auto t = Texture::FromPixels(w, h, px);
    t->KeepPixels(px);
    return t;
}

// The mechanical wall built in code as the package builds it: a 1920 × 1080 radar field, a 10 × 10
// depth map (one cell per tile), the config and a spawner "row-1" laying out 10 × 10 tiles of a
// template that carries a TileAnimate.
struct Board {
    Runtime rt;
    LogCapture log;
    std::unique_ptr<GraphicsContext> gl = GraphicsContext::CreateOffscreen();
    RadarData* radar = nullptr;
    RadarDataPositionMapper* mapper = nullptr;
    GridMap* depth = nullptr;
    TileConfigs* c = nullptr;
    SceneObject* spawnerObject = nullptr;
    MechanicalTileSpawner* spawner = nullptr;
    SceneObject* holder = nullptr;

    Board() {
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterTilesTypes();
        Log::SetStderrEnabled(false);
        Runtime::CurrentScope scope(rt);
        radar = rt.CreateObject("RadarData")->AddComponent<RadarData>();
        radar->SetEnabled(false);  // the tests place the tracking points themselves
        mapper = rt.CreateObject("Radar Field")->AddComponent<RadarDataPositionMapper>();
        mapper->scalePoint = Vector2(1920, 1080);
        depth = rt.CreateObject("Depth")->AddComponent<GridMap>();
        depth->width = N;
        depth->height = N;
        depth->values.assign(N * N, 0.0f);
        c = rt.CreateObject("Configs")->AddComponent<TileConfigs>();
        c->circleWaveRepeatRate = 1e6f;  // no ring unless a test asks for one
        c->circleWaveGrowthSpeed = 0.5f;
        holder = rt.CreateObject("Templates");
        holder->SetActive(false);
        SceneObject* flap = rt.CreateObject("Flap", holder);
        auto* a = flap->AddComponent<TileAnimate>();
        a->map = depth;
        a->positionMapper = mapper;
        a->config = c;
        spawnerObject = rt.CreateObject("row-1");
        spawnerObject->GetTransform().SetLocalPosition(Vector3(96, 54, 0));
        spawner = spawnerObject->AddComponent<MechanicalTileSpawner>();
        spawner->prefab = flap;
        spawner->xOffsetSize = 192;
        spawner->yOffsetSize = 108;
    }
    ~Board() { Log::SetStderrEnabled(true); }

    Transform* Container() const { return spawnerObject->GetTransform().Find("container"); }
    // Column i from the left, row j from the bottom.
    TileAnimate* Tile(int i, int j) const {
        return Container()
            ->GetChild(static_cast<size_t>(i * N + j))
            ->GetSceneObject()
            .GetComponent<TileAnimate>();
    }
    void Frames(int count, float dt = DT) {
        for (int k = 0; k < count; ++k) rt.Frame(dt);
    }
    double Now() const { return rt.GetClock().Now(); }
    // Whether every tile's pose stays finite over `count` frames.
    bool PosesStayFinite(int count) {
        for (int k = 0; k < count; ++k) {
            Frames(1);
            for (size_t t = 0; t < Container()->ChildCount(); ++t) {
                const Quaternion q = Container()->GetChild(t)->Rotation();
                if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
                    return false;
            }
        }
        return true;
    }
    void Depth(int i, int j, float value) { depth->values[static_cast<size_t>(j * N + i)] = value; }
    // One slide of these images.
    void Slide(std::vector<std::shared_ptr<Texture>> images, float timePerImage = 1000.0f) {
        ambient::Slide s;
        s.images = std::move(images);
        s.timePerImage = timePerImage;
        c->slides.push_back(std::move(s));
        c->timeUntilImageChange = timePerImage;
    }
};

}  // namespace

// The copies sit at their places in the grid whatever the spawner's own rotation, lose it, and replace
// a container left from before.
TEST(MechanicalTilesTest, SpawnerKeepsWorldPositionsAndDropsItsRotation) {
    Board b;
    Runtime::CurrentScope scope(b.rt);
    Transform& self = b.spawnerObject->GetTransform();
    self.SetLocalRotation(Quaternion::AngleAxis(30.0f, Vector3(0, 0, 1)));
    b.rt.CreateObject("stale", b.rt.CreateObject("container", b.spawnerObject));
    std::vector<Vector3> expected;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            expected.push_back(self.TransformPoint(Vector3(192.0f * i, 108.0f * j, 0)));
    b.Frames(1);
    ASSERT_EQ(self.ChildCount(), 1u);
    Transform* box = b.Container();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->ChildCount(), 100u);
    EXPECT_EQ(self.LocalRotation(), Quaternion::Identity());
    for (size_t k = 0; k < 100; ++k) {
        const Transform* t = box->GetChild(k);
        EXPECT_NEAR((t->Position() - expected[k]).Magnitude(), 0.0f, 1e-2f) << k;
        EXPECT_EQ(t->Rotation(), Quaternion::Identity()) << k;
        EXPECT_EQ(t->GetSceneObject().GetComponent<TileAnimate>()->indexInParent, static_cast<int>(k));
        EXPECT_TRUE(t->GetSceneObject().GetComponent<TileAnimate>()->inRow1);
    }
}

TEST(MechanicalTilesTest, SpawnerWithoutATemplateSaysSoAndMakesNothing) {
    Board b;
    b.spawner->prefab = Handle<SceneObject>();
    b.Frames(1);
    EXPECT_EQ(b.Container(), nullptr);
    EXPECT_TRUE(b.log.Contains("prefab is not assigned"));
}

// The threshold (red above 0.9, blue below 0.1), rows read from the bottom, and coordinates outside the
// image held to its edge.
// A billion columns (a typing error in a package) hung the first frame; each side is cut to the cap.
TEST(MechanicalTilesTest, SpawnerCutsABillionColumnsWithAWarning) {
    Board b;
    b.Slide({});
    b.spawner->xCount = 1000000000;
    b.spawner->yCount = 2;
    b.Frames(1);
    ASSERT_NE(b.Container(), nullptr);
    EXPECT_EQ(b.Container()->ChildCount(), size_t(MechanicalTileSpawner::MAX_PER_SIDE) * 2);
    EXPECT_EQ(b.log.Count("MechanicalTileSpawner: xCount 1000000000 is more than 128; keeping 128"), 1u);
}

TEST(MechanicalTilesTest, PixelReadsThresholdRowsAndEdges) {
    Board b;
    struct Case {
        const char* what;
        std::array<std::uint8_t, 4> colour;
        Vector2 location;
        bool set;
    };
    // The set pixel is column 1 of row 0 from the top, that is row 3 from the bottom of a 4 × 4 image.
    const Vector2 onPixel(0.3f, 0.9f);
    const std::vector<Case> cases = {
        {"pure red", {255, 0, 0, 255}, onPixel, true},
        {"red just above 0.9", {230, 0, 0, 255}, onPixel, true},
        {"red just below", {229, 0, 0, 255}, onPixel, false},
        {"blue just below 0.1", {255, 0, 25, 255}, onPixel, true},
        {"blue just above", {255, 0, 26, 255}, onPixel, false},
        {"green does not matter", {255, 255, 0, 255}, onPixel, true},
        {"the row from the top is not it", {255, 0, 0, 255}, Vector2(0.3f, 0.1f), false},
        {"held to the top edge", {255, 0, 0, 255}, Vector2(0.3f, 7.0f), true},
        {"negative held to 0", {255, 0, 0, 255}, Vector2(-3.0f, 0.9f), false},
        {"NaN reads the corner", {255, 0, 0, 255}, Vector2(NAN, NAN), false},
    };
    for (const Case& k : cases) {
        auto image = Image(4, 4, {{1, 0}}, k.colour);
        EXPECT_EQ(TileAnimate::PixelSet(*image, k.location, Vector2(1, 1), Vector2(0, 0)), k.set) << k.what;
    }
    auto image = Image(4, 4, {{1, 0}});
    // Scale and offset pick another part of the image: x 0.05 × 2 + 0.25 lands in column 1.
    EXPECT_TRUE(TileAnimate::PixelSet(*image, Vector2(0.05f, 0.45f), Vector2(2, 2), Vector2(0.25f, 0.0f)));
    // Without a CPU copy nothing reads as set.
    std::vector<std::uint8_t> red(64, 255);
    auto gpuOnly = Texture::FromPixels(4, 4, red);
    EXPECT_FALSE(TileAnimate::PixelSet(*gpuOnly, onPixel, Vector2(1, 1), Vector2(0, 0)));
}

// Red pixels tip exactly their tiles over, the rest stay at rest.
TEST(MechanicalTilesTest, SetPixelsTipExactlyTheirTiles) {
    Board b;
    b.Slide({Image(N, N, {{2, 0}, {7, 9}, {4, 5}})});  // top row col 2, bottom row col 7, middle
    b.Frames(60);
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            const bool set = (i == 2 && j == 9) || (i == 7 && j == 0) || (i == 4 && j == 4);
            EXPECT_NEAR(b.Tile(i, j)->rotation, set ? 180.0f : 0.0f, 0.5f) << i << "," << j;
        }
}

// Set → unset tips the tile on over the top (forward, a whole turn from where it started) instead of
// back; the angle stays within a turn of its target however often that happens.
TEST(MechanicalTilesTest, UnsetPixelTipsForwardAndAnglesStayBounded) {
    Board b;
    b.Slide({Image(N, N, {{3, 3}}), Image(N, N, {})});
    b.Frames(60);
    TileAnimate* tile = b.Tile(3, 6);
    ASSERT_NEAR(tile->rotation, 180.0f, 0.5f);
    float travelled = 0.0f, backwards = 0.0f, previous = tile->rotation;
    b.c->currentImageIndex = 1;
    for (int k = 0; k < 60; ++k) {
        b.Frames(1);
        const float step = Mathf::DeltaAngle(previous, tile->rotation);
        travelled += step;
        backwards = std::min(backwards, step);
        previous = tile->rotation;
    }
    EXPECT_NEAR(travelled, 180.0f, 0.5f);  // on to 360, not back to 0
    EXPECT_GT(backwards, -6.0f);           // at most the frame that still aims back
    // Thousands of set → unset flips: the whole turns are taken off as they come.
    float worst = 0.0f;
    for (int k = 0; k < 4000; ++k) {
        b.c->currentImageIndex = k % 2;
        b.Frames(3, 0.5f);
        worst = std::max({worst, std::fabs(tile->rotation), std::fabs(tile->turn)});
        ASSERT_LE(std::abs(tile->nextTargetRotationOffset), 1);
    }
    EXPECT_LT(worst, 720.0f);
    b.c->currentImageIndex = 0;
    b.Frames(60);
    EXPECT_NEAR(std::fabs(Shown(tile->rotation)), 180.0f, 0.5f);
}

// No slides, a slide without images, an image that is none or keeps no CPU copy, a tile's slide index
// past the list: the pixel is unset and there is no authored pose, and nothing reads out of range.
TEST(MechanicalTilesTest, MissingSlidesImagesAndPosesReadAsUnset) {
    struct Case {
        const char* what;
        int slides;  // slides of one full-red image each (before the changes below)
        bool emptyImages;
        bool noneImage;
        bool gpuOnly;
        int tileSlide;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no slides", 0, false, false, false, 0, "no slides"},
        {"no images", 1, true, false, false, 0, nullptr},
        {"image is none", 1, false, true, false, 0, "is none"},
        {"no CPU copy", 1, false, false, true, 0, "keeps no CPU copy"},
        {"slide index past the list", 1, false, false, false, 5, nullptr},
        {"negative slide index", 1, false, false, false, -1, nullptr},
    };
    for (const Case& k : cases) {
        Board b;
        std::vector<std::pair<int, int>> all;
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y) all.emplace_back(x, y);
        for (int s = 0; s < k.slides; ++s) {
            std::vector<std::shared_ptr<Texture>> images{Image(N, N, all)};
            if (k.emptyImages) images.clear();
            if (k.noneImage) images[0] = nullptr;
            if (k.gpuOnly) images[0] = Texture::FromPixels(N, N, std::vector<std::uint8_t>(N * N * 4, 255));
            b.Slide(images);
            b.c->slides.back().row1 = b.rt.CreateObject("pose");
        }
        b.Frames(2);
        if (k.tileSlide != 0)
            for (int i = 0; i < N; ++i)
                for (int j = 0; j < N; ++j) b.Tile(i, j)->currentSlideIndex = k.tileSlide;
        b.Frames(60);
        TileAnimate* tile = b.Tile(5, 5);
        EXPECT_FALSE(tile->PixelState(*b.c)) << k.what;
        EXPECT_EQ(tile->AuthoredPose(*b.c), nullptr) << k.what;
        EXPECT_NEAR(Shown(tile->rotation), 0.0f, 0.05f) << k.what;
        if (k.warning) {
            EXPECT_TRUE(b.log.Contains(k.warning)) << k.what;
        }
    }
}

// The authored pose is the rig at the tile's own index under the first child of its row group's
// node, and only while `apply` is set; the tile jumps to it on its first frame.
TEST(MechanicalTilesTest, AuthoredPosesComeFromTheMatchingRig) {
    Board b;
    b.Slide({});
    SceneObject* pose = b.rt.CreateObject("pose");
    SceneObject* rows = b.rt.CreateObject("tiles", pose);
    std::vector<TileRig*> rigs;
    for (int k = 0; k < 57; ++k) {  // fewer rigs than tiles: the rest have none
        TileRig* rig = b.rt.CreateObject("rig", rows)->AddComponent<TileRig>();
        rig->turn = 3.0f * k;
        rig->rotate = k % 2 ? 180.0f : 0.0f;
        rig->apply = k != 10;
        rigs.push_back(rig);
    }
    b.c->slides[0].row1 = pose;
    b.Frames(1);
    for (int k : {0, 7, 10, 56, 57, 99}) {
        TileAnimate* tile = b.Tile(k / N, k % N);
        const TileRig* expected = k < 57 && k != 10 ? rigs[static_cast<size_t>(k)] : nullptr;
        EXPECT_EQ(tile->AuthoredPose(*b.c), expected) << k;
        if (expected) {
            EXPECT_EQ(tile->turn, expected->turn) << k;
            EXPECT_NEAR(tile->rotation, expected->rotate, 1e-3f) << k;
        }
    }
    // Tiles of the other row group have no pose here.
    b.Tile(0, 7)->inRow1 = false;
    EXPECT_EQ(b.Tile(0, 7)->AuthoredPose(*b.c), nullptr);
}

// Five tiles in the depth band give presence and start a ring at the tracked point; fewer keep it for
// the stickiness time after the last time there were five. Tiles in range tip a quarter over.
TEST(MechanicalTilesTest, PresenceNeedsFiveTilesAndSticksForThreeSeconds) {
    Board b;
    b.Slide({Image(N, N, {})});
    b.radar->temporalSpacialSmoothTracking = Vector2(0.35f, 0.4f);
    b.Frames(3);
    EXPECT_FALSE(b.c->havePresence);
    const float values[] = {1.9f, 2.0f, 9.0f, 16.0f, 16.5f};  // the band is [2, 16], ends included
    for (int i = 0; i < 5; ++i) b.Depth(i, 2, values[i]);
    b.Frames(1);
    EXPECT_EQ(b.c->tilesWithDepth.size(), 3u);
    EXPECT_FALSE(b.c->havePresence);
    b.Depth(5, 2, 3.0f);
    b.Depth(6, 2, 3.0f);
    b.Frames(2);  // the tiles report after the config has looked
    const double arrived = b.Now();
    EXPECT_EQ(b.c->tilesWithDepth.size(), 5u);
    EXPECT_TRUE(b.c->havePresence);
    EXPECT_EQ(b.c->circleWaveLocation, Vector2(0.35f, 0.4f));
    EXPECT_DOUBLE_EQ(b.c->circleWaveStartTime, arrived);
    b.Frames(60);
    EXPECT_NEAR(Shown(b.Tile(1, 2)->rotation), 90.0f, 1.0f);
    EXPECT_NEAR(Shown(b.Tile(0, 2)->rotation), 0.0f, 1.0f);
    b.Depth(6, 2, 0.0f);  // four left
    const double start = b.Now();
    while (b.c->havePresence && b.Now() < start + 10.0) b.Frames(1);
    EXPECT_NEAR(b.Now() - b.c->lastHadPresenceTime, 3.0, DT + 1e-6);
    EXPECT_NEAR(b.c->lastHadPresenceTime, start + DT, 1e-6);
}

// The ring is a band of the threshold width round its centre that grows at the growth speed; the
// vertical radar axis counts 0.5625 of the horizontal one. Tiles in the band tip half over and turn
// back to their target at 500 degrees a second.
TEST(MechanicalTilesTest, RingBandTipsTilesAsItPassesWithTheVerticalAxisShortened) {
    Board b;
    b.Slide({Image(N, N, {})});
    b.Frames(2);
    TileAnimate* tile = b.Tile(5, 5);  // at radar (0.55, 0.55)
    tile->turn = 300.0f;
    // Centre straight below the tile: radar distance 0.4 counts as 0.225.
    b.c->circleWaveLocation = Vector2(0.55f, 0.15f);
    b.c->circleWaveStartTime = b.Now();
    b.c->circleWaveRepeatRate = 1e6f;
    std::vector<double> inBand;
    for (int k = 0; k < 45; ++k) {
        b.Frames(1);
        if (tile->turnBack || std::fabs(tile->rotationVelocity) > 100.0f) inBand.push_back(b.Now());
        if (b.c->circleWaveInnerSize < 0.225f && 0.225f < b.c->circleWaveOutterSize) {
            EXPECT_TRUE(tile->turnBack);
        }
    }
    ASSERT_FALSE(inBand.empty());
    // Band [outer - 0.1, outer], outer = 0.5 t: inside from t = 0.45 to 0.65.
    EXPECT_NEAR(inBand.front() - (b.Now() - 45 * DT), 0.45 + DT, 2 * DT);
    EXPECT_EQ(tile->turn, 0.0f);  // 300 down to 0 took 0.6 s at 500 degrees a second
    EXPECT_FALSE(tile->turnBack);
}

// The room empties: a new slide every repeat time, a single slide too, from a point 3 off the middle.
TEST(MechanicalTilesTest, EmptyRoomCyclesSlidesEveryRepeatTime) {
    for (int slides : {1, 3, 0}) {
        Board b;
        for (int s = 0; s < slides; ++s) b.Slide({Image(N, N, {})}, 0.5f);
        b.c->circleWaveRepeatRate = 2.0f;
        std::vector<double> changes;
        double last = 0.0;
        for (int k = 0; k < 30 * 7; ++k) {
            b.Frames(1);
            if (b.c->circleWaveStartTime != last && b.c->circleWaveStartTime > 0.0) {
                changes.push_back(b.c->circleWaveStartTime);
                last = b.c->circleWaveStartTime;
                EXPECT_NEAR(b.c->circleWaveLocation.Magnitude(), 3.0f, 1e-4f);
            }
        }
        ASSERT_EQ(changes.size(), 3u) << slides;
        for (size_t k = 1; k < changes.size(); ++k) EXPECT_NEAR(changes[k] - changes[k - 1], 2.0, 2 * DT);
        EXPECT_EQ(b.c->currentSlideIndex, slides ? 3 % slides : 0) << slides;
    }
}

// An image index from a package at the int limit wraps to the first image instead of overflowing.
TEST(MechanicalTilesTest, ImageIndexAtTheIntLimitWrapsToTheFirstImage) {
    Board b;
    b.Slide({Image(N, N, {}), Image(N, N, {})}, 0.1f);
    b.c->currentImageIndex = std::numeric_limits<int>::max();
    b.Frames(12);
    EXPECT_GE(b.c->currentImageIndex, 0);
    EXPECT_LT(b.c->currentImageIndex, 5);
}

// A slide index from a package, negative or at the int limit, moves on to a slide of the list when
// the empty room changes slide, instead of reading before the list or overflowing.
TEST(MechanicalTilesTest, SlideIndexAtTheIntLimitsMovesOnToASlideOfTheList) {
    for (const int index : {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}) {
        Board b;
        for (int s = 0; s < 3; ++s) b.Slide({Image(N, N, {})}, 0.5f);
        b.c->circleWaveRepeatRate = 2.0f;
        b.c->currentSlideIndex = index;
        b.Frames(30 * 3);  // one change of slide
        EXPECT_GE(b.c->currentSlideIndex, 0) << index;
        EXPECT_LT(b.c->currentSlideIndex, 3) << index;
    }
}

// The sideways velocity is the mean of the last five differences between the spatially smoothed point
// and the temporally smoothed one of the step before.
TEST(MechanicalTilesTest, VelocityIsTheMeanDifferenceOfTheTwoTrackers) {
    Board b;
    b.Frames(1);
    b.radar->temporalSmoothTracking = Vector2(0.5f, 0.5f);
    std::vector<Vector2> samples;
    Vector2 last = b.c->centeroidLastPosition;
    for (int step = 0; step < 8; ++step) {
        b.radar->temporalSpacialSmoothTracking = Vector2(0.1f * step, 0.0f);
        b.c->FixedUpdate();
        samples.push_back(last - b.radar->temporalSpacialSmoothTracking);
        last = b.radar->temporalSmoothTracking;
    }
    Vector2 mean(0, 0);
    for (size_t k = samples.size() - 5; k < samples.size(); ++k) mean = mean + samples[k] / 5.0f;
    EXPECT_EQ(b.c->velocityHistory.size(), 5u);
    EXPECT_NEAR(b.c->centeroidVelocity.x, mean.x, 1e-6f);
    EXPECT_NEAR(b.c->velocityMagnitude, mean.Magnitude(), 1e-6f);
}

// A viewer who keeps walking spins the tiles in range; the turn keeps its pose but not its whole turns.
TEST(MechanicalTilesTest, SpinningUnderAViewerKeepsTheTurnBounded) {
    Board b;
    b.Slide({Image(N, N, {})});
    for (int i = 0; i < 6; ++i) b.Depth(i, 0, 5.0f);
    b.Frames(2);
    TileAnimate* tile = b.Tile(0, 0);
    float worst = 0.0f;
    // The spatially smoothed point half a field to the left of the other: a steady sideways velocity.
    b.radar->temporalSmoothTracking = Vector2(0.5f, 0.5f);
    b.radar->temporalSpacialSmoothTracking = Vector2(0.0f, 0.5f);
    for (int k = 0; k < 20000; ++k) {
        b.Frames(1, 0.25f);
        worst = std::max(worst, std::fabs(tile->turn));
    }
    EXPECT_GT(tile->turnVelocity, 1000.0f);  // a windmill
    EXPECT_LT(worst, 360.0f);
}

// A package may give a flap's state fields too; its angle at the float limit (-3e38) overflowed the
// smoothing's step to -inf, then NaN, on the first frame. Every tile's pose stays finite for each
// state field at either limit; the angle is held to the transform range with a warning.
TEST(MechanicalTilesTest, StateAtTheFloatLimitsKeepsThePosesFinite) {
    struct Case {
        const char* field;
        float TileAnimate::*member;
    };
    const Case cases[] = {
        {"rotation", &TileAnimate::rotation},
        {"rotationVelocity", &TileAnimate::rotationVelocity},
        {"turn", &TileAnimate::turn},
        {"turnTarget", &TileAnimate::turnTarget},
        {"turnVelocity", &TileAnimate::turnVelocity},
        {"turnAccumulation", &TileAnimate::turnAccumulation},
    };
    for (const Case& c : cases)
        for (float value : {3e38f, -3e38f}) {
            SCOPED_TRACE(::testing::Message() << c.field << " " << value);
            Board b;
            b.Slide({Image(N, N, {{3, 3}})});
            b.spawner->prefab->GetComponent<TileAnimate>()->*c.member = value;
            EXPECT_TRUE(b.PosesStayFinite(90));
            // Every flap is held as it starts; the template's field is named once, not once a flap.
            const size_t warned = c.member == &TileAnimate::rotation ? 1 : 0;
            EXPECT_EQ(b.log.Count("TileAnimate: rotation"), warned);
        }
}

// An authored pose's angles at the float limits: the flaps jump to them, and when the next slide
// (without poses) comes round the smoothing towards the plain tip overflowed to a NaN pose. The rig
// holds its angles to the transform range, with a warning naming the field.
TEST(MechanicalTilesTest, AuthoredPoseAtTheFloatLimitsIsHeldToTheTransformRange) {
    for (float value : {3e38f, -3e38f}) {
        SCOPED_TRACE(value);
        Board b;
        b.Slide({Image(N, N, {{3, 3}})});
        b.Slide({Image(N, N, {{3, 3}})});
        SceneObject* pose = b.rt.CreateObject("pose");
        pose->SetActive(false);  // fields given before the rigs wake, as a package's are
        SceneObject* rows = b.rt.CreateObject("tiles", pose);
        for (int k = 0; k < N * N; ++k) {
            TileRig* rig = b.rt.CreateObject("rig", rows)->AddComponent<TileRig>();
            rig->rotate = value;
            rig->turn = value;
            rig->apply = true;
        }
        pose->SetActive(true);
        b.c->slides[0].row1 = pose;
        b.Frames(2);
        EXPECT_EQ(b.Tile(0, 0)->rotation, std::copysign(1e6f, value));
        const std::string kept = value > 0 ? "keeping 1e+06" : "keeping -1e+06";
        // The same value in every rig: each field is named once.
        EXPECT_EQ(b.log.Count("TileRig: rotate"), 1u);
        EXPECT_EQ(b.log.Count("TileRig: turn"), 1u);
        EXPECT_EQ(b.log.Count(kept), 2u);
        for (int k = 0; k < N * N; ++k) {
            const TileRig* rig = rows->GetTransform()
                                     .Children()[static_cast<size_t>(k)]
                                     ->GetSceneObject()
                                     .GetComponent<TileRig>();
            ASSERT_EQ(rig->rotate, std::copysign(1e6f, value));
            ASSERT_EQ(rig->turn, std::copysign(1e6f, value));
        }
        for (int k = 0; k < N * N; ++k) b.Tile(k / N, k % N)->currentSlideIndex = 1;
        EXPECT_TRUE(b.PosesStayFinite(90));
    }
}
