#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RainbowFixtures.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/AnimationFlagPerPresence.h"
#include "scenes/tiles/PresenceSensitiveShadow.h"
#include "scenes/tiles/RainbowSmallTileController.h"
#include "scenes/tiles/RainbowTileController.h"
#include "scenes/tiles/RainbowTileFlipOnlyController.h"
#include "scenes/tiles/RandomAnimationTrigger.h"
#include "scenes/tiles/RandomizeRotation.h"
#include "scenes/tiles/SpawnDistributed.h"
#include "scenes/tiles/TileClipBoundary.h"
#include "scenes/tiles/TileClipRoot.h"

using namespace ambient;
using namespace ambient::tilestest;

namespace {

constexpr float DT = 1.0f / 30.0f;

template <class T>
std::vector<T*> TilesOf(const RainbowTileSpawner& spawner) {
    std::vector<T*> out;
    for (const auto& h : spawner.Tiles) out.push_back(dynamic_cast<T*>(h.Get()));
    return out;
}

}  // namespace

// Presence counts only after the warm-up; its arrival starts the wave front on the viewer's half,
// travelling toward the other side; presence seen again within the delay does not restart it.
TEST(TileOrchestratorTest, ArrivalStartsTheWaveFrontOnTheViewersHalf) {
    struct Case {
        int column;
        float start;
        float direction;
    };
    for (const Case c :
         {Case{2, 0.0f, 1.0f}, Case{5, 0.0f, 1.0f}, Case{6, 1920.0f, -1.0f}, Case{11, 1920.0f, -1.0f}}) {
        SCOPED_TRACE(c.column);
        RainbowWall wall;
        wall.o->waveTravelSpeed = 600.0f;
        wall.Viewer(c.column, 4.0f);
        wall.Seconds(2.9);
        EXPECT_FALSE(wall.o->foundPresence) << "before the warm-up";
        EXPECT_EQ(wall.o->WaveFront(), std::numeric_limits<float>::lowest()) << "no front yet";
        wall.Seconds(0.2);
        EXPECT_TRUE(wall.o->foundPresence);
        EXPECT_FLOAT_EQ(wall.o->presentMapColumnMax, 4.0f);
        EXPECT_EQ(wall.o->waveEffectStartLocationX, c.start);
        wall.Seconds(1.0);
        EXPECT_TRUE(wall.o->onWaveEffect());
        const float size = wall.o->waveEffectSize;
        EXPECT_NEAR(size, 600.0f * 1.1f, 600.0f * DT * 2);
        EXPECT_FLOAT_EQ(wall.o->WaveFront(), c.start + c.direction * size);
        // Gone for five seconds and back: the same front goes on.
        wall.Empty();
        wall.Seconds(5.0);
        EXPECT_FALSE(wall.o->foundPresence);
        wall.Viewer(c.column, 4.0f);
        wall.Frames(1);
        EXPECT_GT(wall.o->waveEffectSize, size);
        // Gone for longer than the delay: a new front.
        wall.Empty();
        wall.Seconds(10.5);
        wall.Viewer(c.column, 4.0f);
        wall.Frames(1);
        EXPECT_LT(wall.o->waveEffectSize, 600.0f * DT * 1.5f);
    }
}

// The shadow target from the mean of the cells that are neither empty nor at the map's maximum:
// full at ShadowMinDistance and nearer, none at ShadowMaxDistance and beyond.
TEST(TileOrchestratorTest, ShadowFollowsTheMeanPresenceDistance) {
    struct Case {
        std::vector<float> row;
        float target;
    };
    const Case cases[] = {
        {{3}, 1.0f},    {{2}, 1.0f}, {{8}, 0.0f},     {{12}, 0.0f}, {{5.5f}, 0.5f},
        {{4, 7}, 0.5f}, {{}, 0.0f},  {{20, 3}, 1.0f},  // the map's maximum (20) is "nothing there"
    };
    for (const Case& c : cases) {
        RainbowWall wall;
        std::vector<float> row(12, 0.0f);
        for (size_t i = 0; i < c.row.size(); ++i) row[i] = c.row[i];
        wall.presence->SetRow(row);
        wall.o->ShadowAmountSmoothing = 1.0f / DT;  // one frame reaches the target
        wall.Frames(1);
        EXPECT_NEAR(wall.o->ShadowAmount, c.target, 1e-5f) << ::testing::PrintToString(c.row);
    }
}

// The velocity is the tracking point's step since the last frame, and only while presence is found
// and there is a shadow.
TEST(TileOrchestratorTest, VelocityIsTheTrackingStepWhilePresent) {
    RainbowWall wall;
    wall.o->ShadowAmountSmoothing = 1.0f / DT;
    wall.Viewer(3, 4.0f);
    wall.Seconds(3.1);
    ASSERT_TRUE(wall.o->foundPresence);
    wall.radar->temporalSpacialSmoothTracking = Vector2(0.40f, 0.5f);
    wall.Frames(1);
    wall.radar->temporalSpacialSmoothTracking = Vector2(0.43f, 0.5f);
    wall.Frames(1);
    EXPECT_NEAR(wall.o->PresenceVelocity.x, -0.03f, 1e-6f);
    wall.presence->SetRow({0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0});  // present, but too far for a shadow
    wall.Frames(1);
    wall.radar->temporalSpacialSmoothTracking = Vector2(0.46f, 0.5f);
    wall.Frames(1);
    EXPECT_EQ(wall.o->PresenceVelocity.x, 0.0f);
}

// A small tile in front of a standing viewer moves on one state per buffer time (0 → 1 → 2 → 0);
// the shown state follows after the ripple delay, later for lower tiles; its content shows state 0
// as 2. Tiles elsewhere stay at rest.
TEST(RainbowSmallTileTest, StandingViewerCyclesTheStatesRipplingDown) {
    RainbowWall wall;
    wall.MakeTileTemplate<RainbowSmallTileController>();
    wall.MakeShapes();
    wall.MakeSpawner();
    wall.o->StateTimeBufferForChange = 1.0f;
    wall.Frames(1);
    auto tiles = TilesOf<RainbowSmallTileController>(*wall.spawner);
    ASSERT_EQ(tiles.size(), 60u);
    RainbowSmallTileController* bottom = tiles[1];        // row 0, column 1: x 192..384
    RainbowSmallTileController* top = tiles[5 * 10 + 1];  // row 5
    RainbowSmallTileController* aside = tiles[5];
    wall.Viewer(1, 4.0f);  // map column 1 is world x 160..320: the sample at x + 50 = 242
    const double arrival = wall.Now();
    std::vector<int> targets;
    std::vector<double> bottomShown(3, -1.0), topShown(3, -1.0);
    int lastBottom = 0, lastTop = 0;
    while (wall.Now() < arrival + 3.9) {
        const int wasShown = bottom->currentState;  // the routines that change it run after the tiles
        wall.Frames(1);
        if (targets.empty() || targets.back() != bottom->targetState) targets.push_back(bottom->targetState);
        auto first = [&](std::vector<double>& shown, int& last, int now) {
            if (now != last && shown[static_cast<size_t>(now)] < 0)
                shown[static_cast<size_t>(now)] = wall.Now();
            last = now;
        };
        first(bottomShown, lastBottom, bottom->currentState);
        first(topShown, lastTop, top->currentState);
        const int shown = bottom->Shape()->GetInteger("state");
        ASSERT_EQ(shown, wasShown == 0 ? 2 : wasShown);
        ASSERT_EQ(bottom->TileAnimator()->GetBool("rest"), wasShown == 0);
        ASSERT_EQ(aside->targetState, 0);
    }
    EXPECT_EQ(targets, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(top->targetState, bottom->targetState);
    // Row 0 (y 0) shows a change half a second after it was asked for; row 5 (y 900) 1/12 s after.
    EXPECT_NEAR(bottomShown[1] - arrival, DT + 0.5, 2 * DT);
    EXPECT_NEAR(topShown[1] - arrival, DT + 0.5 * (1 - 900.0 / 1080.0), 2 * DT);
    EXPECT_NEAR(bottomShown[2] - bottomShown[1], 1.0, 2 * DT);
    EXPECT_LT(topShown[2], bottomShown[2]);
}

// A flip tile at the presence peak flips to state 1 and back once the buffer time has passed; its
// "direction_left" is the movement direction going to 1 and the opposite coming back; its content
// shows state 0 as 1.
TEST(RainbowFlipTileTest, FlipsAtThePeakAndBackAfterTheBuffer) {
    RainbowWall wall;
    wall.MakeTileTemplate<RainbowTileFlipOnlyController>();
    wall.MakeShapes();
    wall.MakeSpawner();
    wall.Seconds(3.1);
    auto tiles = TilesOf<RainbowTileFlipOnlyController>(*wall.spawner);
    RainbowTileFlipOnlyController* tile = tiles[1];  // samples at x 268.8, 364.8, 441.6: columns 1, 2, 2
    RainbowTileFlipOnlyController* far = tiles[4];
    // Presence at column 9 too, but more than ReactionMaxDistanceToPeak below the peak.
    wall.presence->SetRow({0, 0, 4, 0, 0, 0, 0, 0, 0, 2.5f, 0, 0});
    wall.Frames(1);
    EXPECT_EQ(tile->currentState, 1);
    EXPECT_FALSE(tile->TileAnimator()->GetBool("rest"));
    EXPECT_FALSE(tile->TileAnimator()->GetBool("direction_left"));  // no movement: not left
    EXPECT_FLOAT_EQ(tile->TileAnimator()->GetFloat("flip_speed"), wall.o->flipSpeed);
    EXPECT_EQ(tile->Shape()->GetInteger("state"), 1);
    EXPECT_EQ(tiles[8]->currentState, 0);
    EXPECT_EQ(far->currentState, 0);
    wall.Empty();
    wall.Seconds(1.9);
    EXPECT_EQ(tile->currentState, 1) << "held for the buffer time";
    wall.Seconds(0.2);
    EXPECT_EQ(tile->currentState, 0);
    EXPECT_TRUE(tile->TileAnimator()->GetBool("rest"));
    EXPECT_TRUE(tile->TileAnimator()->GetBool("direction_left"));
    EXPECT_EQ(tile->Shape()->GetInteger("state"), 1);
}

namespace {

// A large tile by hand: its animator, and a "content" child at the tile's centre with its own.
struct LargeTile {
    RainbowTileController* tile;
    Animator* t;
    Animator* c;
};
LargeTile MakeLargeTile(RainbowWall& wall, Vector3 at) {
    Runtime::CurrentScope scope(wall.rt);
    SceneObject* object = wall.rt.CreateObject("Large");
    object->GetTransform().SetPosition(at);
    LargeTile l;
    l.tile = object->AddComponent<RainbowTileController>();
    l.t = object->AddComponent<Animator>();
    l.t->SetController(RainbowParameters());
    SceneObject* content = wall.rt.CreateObject("content", object);
    content->GetTransform().SetLocalPosition(Vector3(192, 180, 0));
    l.c = content->AddComponent<Animator>();
    l.c->SetController(RainbowParameters());
    return l;
}

}  // namespace

// Under a viewer a large tile goes 0 → 1 → 2 one state per second; once they have left, state 2
// falls back to 0 three seconds after it began. The shown state follows a second later at y 0.
TEST(RainbowLargeTileTest, StepsUpUnderTheViewerAndFallsBackAfterThreeSeconds) {
    RainbowWall wall;
    LargeTile l = MakeLargeTile(wall, Vector3(0, 0, 0));
    wall.Frames(1);
    EXPECT_EQ(l.tile->centerPoint, Vector2(192, 180));
    wall.Viewer(0, 4.0f);  // samples at x 100 and 250: column 0 and 1
    wall.Frames(1);
    const double t0 = wall.Now();
    EXPECT_EQ(l.tile->targetState, 1);
    wall.Seconds(1.05);
    EXPECT_EQ(l.tile->targetState, 2);
    EXPECT_EQ(l.tile->currentState, 1);
    EXPECT_EQ(l.c->GetInteger("state"), 1);
    wall.Empty();
    wall.Seconds(t0 + 1.0 + 2.9 - wall.Now());
    EXPECT_EQ(l.tile->targetState, 2);
    wall.Seconds(0.2);
    EXPECT_EQ(l.tile->targetState, 0);
    wall.Seconds(1.1);
    EXPECT_EQ(l.tile->currentState, 0);
    EXPECT_EQ(l.c->GetInteger("state"), 2);
    EXPECT_TRUE(l.t->GetBool("rest"));
}

// A strong radial velocity in front of it spins the content (state 3) for 4.5 s, a stronger reading
// speeds it up and lengthens it; presence is not looked at meanwhile; then the tile is as before.
TEST(RainbowLargeTileTest, VelocityWindmillSpinsAndRestoresTheTile) {
    RainbowWall wall;
    LargeTile l = MakeLargeTile(wall, Vector3(0, 0, 0));
    wall.velocity->ready = true;
    wall.Frames(2);
    EXPECT_TRUE(l.t->GetBool("rest"));
    wall.velocity->values.assign(12, 10.0f);
    wall.Frames(1);
    wall.velocity->values.assign(12, 0.0f);
    const double start = wall.Now();
    EXPECT_EQ(l.tile->cachedState, 0);
    EXPECT_FLOAT_EQ(l.c->GetFloat("spinSpeed"), 0.2f + 4 * 0.4f);
    EXPECT_FALSE(l.t->GetBool("rest"));
    wall.Viewer(0, 4.0f);  // would step the tile on, but the effect holds it
    wall.Seconds(0.6);
    EXPECT_EQ(l.c->GetInteger("state"), 3);
    EXPECT_EQ(l.tile->targetState, 0);
    wall.Seconds(start + 4.4 - wall.Now());
    EXPECT_EQ(l.tile->cachedState, 0);
    wall.Empty();
    wall.Seconds(0.2);
    EXPECT_EQ(l.tile->cachedState, -1);
    EXPECT_TRUE(l.t->GetBool("rest"));
    wall.Frames(1);
    EXPECT_EQ(l.c->GetInteger("state"), 2);

    // A stronger reading while it runs: faster, and two seconds more.
    wall.velocity->values.assign(12, 10.0f);
    wall.Frames(1);
    wall.velocity->values.assign(12, 0.0f);
    const double second = wall.Now();
    wall.Seconds(1.0);
    wall.velocity->values.assign(12, 12.0f);
    wall.Frames(1);
    wall.velocity->values.assign(12, 0.0f);
    EXPECT_FLOAT_EQ(l.c->GetFloat("spinSpeed"), 0.8f + 6 * 0.4f);
    wall.Seconds(second + 6.4 - wall.Now());
    EXPECT_NE(l.tile->cachedState, -1);
    wall.Seconds(0.2);
    EXPECT_EQ(l.tile->cachedState, -1);
}

// The arrival front passes every tile once: each fires "peak" once, in the order the front reaches
// them, "peak_direction_left" telling which way it goes; from the right half it runs leftward.
TEST(RainbowSmallTileTest, ArrivalFrontFiresEveryTilesPeakOnceInOrder) {
    for (const int column : {1, 10}) {
        SCOPED_TRACE(column);
        RainbowWall wall;
        wall.MakeTileTemplate<RainbowSmallTileController>();
        wall.MakeShapes();
        wall.MakeSpawner();
        wall.o->waveTravelSpeed = 960.0f;
        wall.Seconds(10.1);  // a small tile's first peak may come ten seconds in
        auto tiles = TilesOf<RainbowSmallTileController>(*wall.spawner);
        wall.Viewer(column, 4.0f);
        std::vector<double> fired(60, -1.0);
        for (int f = 0; f < 150; ++f) {
            wall.Frames(1);
            for (size_t i = 0; i < 60; ++i)
                if (fired[i] < 0 && tiles[i]->PeaksFired() > 0) fired[i] = wall.Now();
        }
        for (size_t i = 0; i < 60; ++i) {
            EXPECT_EQ(tiles[i]->PeaksFired(), 1) << i;
            EXPECT_EQ(tiles[i]->TileAnimator()->GetBool("peak_direction_left"), column > 5) << i;
        }
        for (size_t j = 0; j + 1 < 10; ++j) {  // along the bottom row, in the front's direction
            if (column < 6) {
                EXPECT_LT(fired[j], fired[j + 1]) << j;
            } else {
                EXPECT_GT(fired[j], fired[j + 1]) << j;
            }
        }
    }
}

// Every tile is sent to rest once per absence: at the start (nobody yet), and after presence was seen
// and then missed for timeToAmbient seconds; not again until presence returns.
TEST(TilesAmbientControllerTest, SendsAllTilesToRestOncePerAbsence) {
    RainbowWall wall;
    wall.MakeTileTemplate<RainbowSmallTileController>();
    wall.MakeShapes();
    wall.MakeSpawner();
    wall.Frames(2);
    auto tiles = TilesOf<RainbowSmallTileController>(*wall.spawner);
    for (auto* t : tiles) EXPECT_EQ(t->StateSwitches(), 1);
    EXPECT_TRUE(wall.ambient->inAmbient);
    wall.Viewer(4, 4.0f);
    wall.Seconds(4.0);
    EXPECT_FALSE(wall.ambient->inAmbient);
    wall.Empty();
    const double left = wall.Now();
    wall.Seconds(9.8);
    for (auto* t : tiles) EXPECT_EQ(t->StateSwitches(), 1);
    wall.Seconds(0.4);
    for (auto* t : tiles) {
        EXPECT_EQ(t->StateSwitches(), 2);
        EXPECT_EQ(t->targetState, 0);
    }
    wall.Seconds(20.0);
    for (auto* t : tiles) {
        EXPECT_EQ(t->StateSwitches(), 2);
        EXPECT_EQ(t->currentState, 0);
    }
    EXPECT_GT(wall.Now() - left, 10.0);
}

// 60 tiles of 192 × 180, row-major from the bottom row; each given the next content template; the
// backdrop shadow turned for even rows; the clip roots sized to the tile.
TEST(RainbowTileSpawnerTest, LaysOutSixtyTilesWithTheirContentInTurn) {
    RainbowWall wall;
    wall.MakeTileTemplate<RainbowSmallTileController>();
    wall.MakeShapes(3);
    wall.MakeSpawner();
    wall.Frames(1);
    auto tiles = TilesOf<RainbowSmallTileController>(*wall.spawner);
    ASSERT_EQ(tiles.size(), 60u);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 10; ++j) {
            const size_t k = static_cast<size_t>(i * 10 + j);
            const RainbowSmallTileController* t = tiles[k];
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tileRow, i);
            EXPECT_EQ(t->tileCol, j);
            EXPECT_EQ(t->GetTransform().Position(), Vector3(192.0f * j, 180.0f * i, 0));
            EXPECT_EQ(t->GetTransform().LocalScale(), Vector3(1, 1, 1));
            ASSERT_NE(t->Shape(), nullptr);
            EXPECT_EQ(t->Shape()->GetSceneObject().Name(), "Shape" + std::to_string(k % 3) + "(Clone)");
            EXPECT_TRUE(t->Shape()->GetTransform().IsChildOf(t->contentRoot->GetTransform()));
            const float shadow = t->backdropShadow->GetTransform().LocalEulerAngles().z;
            EXPECT_NEAR(shadow, i % 2 ? 0.0f : 180.0f, 1e-3f);
            EXPECT_EQ(t->GetComponent<TileClipRoot>()->LocalMax(), Vector2(192, 180));
            EXPECT_EQ(t->GetSceneObject().FindChild("content")->GetComponent<TileClipRoot>()->LocalMax(),
                      Vector2(192, 180));
        }
}

// A size that is not positive is refused with an error; no shapes give tiles without content and a
// warning, and the wall runs.
TEST(RainbowTileSpawnerTest, BadSizesAreRefusedAndNoShapesGiveEmptyTiles) {
    struct Case {
        int width, height;
        int shapes;
        size_t tiles;
        const char* message;
    };
    const Case cases[] = {
        {0, 180, 3, 0, "the tile size must be positive, not 0 x 180"},
        {192, -5, 3, 0, "the tile size must be positive, not 192 x -5"},
        {192, 180, 0, 60, "shapesPrefab is empty"},
        {960, 540, 1, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        RainbowWall wall;
        wall.MakeTileTemplate<RainbowSmallTileController>();
        wall.MakeShapes(c.shapes);
        wall.MakeSpawner();
        wall.spawner->width = c.width;
        wall.spawner->height = c.height;
        wall.Viewer(2, 4.0f);
        wall.Seconds(4.0);
        EXPECT_EQ(wall.spawner->Tiles.size(), c.tiles);
        if (c.message) {
            EXPECT_EQ(wall.log.Count(c.message), 1u);
        } else {
            EXPECT_EQ(wall.log.Count(LogLevel::Error) + wall.log.Count(LogLevel::Warning), 0u);
            EXPECT_EQ(wall.spawner->Tiles[0]->GetTransform().LocalScale(), Vector3(5, 3, 1));
        }
        if (c.shapes == 0) {
            for (auto* t : TilesOf<RainbowSmallTileController>(*wall.spawner)) EXPECT_EQ(t->Shape(), nullptr);
        }
    }
}

// A tile of a pixel (a package's typing error) asked for 1920 × 1080 copies; each side is cut to the
// cap with a warning naming the field, and the tiles kept are laid out as before.
TEST(RainbowTileSpawnerTest, APixelTileIsCutToTheCapWithAWarning) {
    struct Case {
        int width, height;
        int columns, rows;
        const char* warning;
    };
    constexpr int CAP = RainbowTileSpawner::MAX_PER_SIDE;
    const Case cases[] = {
        {1, 180, CAP, 6, "RainbowTileSpawner: columns (1920 / width) 1920 is more than 32; keeping 32"},
        {192, 1, 10, CAP, "RainbowTileSpawner: rows (1080 / height) 1080 is more than 32; keeping 32"},
        {60, 33, CAP, CAP, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        RainbowWall wall;
        wall.MakeTileTemplate<RainbowSmallTileController>();
        wall.MakeShapes(1);
        wall.MakeSpawner();
        wall.spawner->width = c.width;
        wall.spawner->height = c.height;
        wall.Frames(2);
        ASSERT_EQ(wall.spawner->Tiles.size(), static_cast<size_t>(c.columns * c.rows));
        EXPECT_EQ(wall.log.Count(LogLevel::Warning), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(wall.log.Count(c.warning), 1u);
        }
        // Row-major from the bottom: the last tile is the top row's last column.
        EXPECT_EQ(wall.spawner->Tiles.back()->GetTransform().Position(),
                  Vector3(float((c.columns - 1) * c.width), float((c.rows - 1) * c.height), 0));
    }
}

namespace {

SpriteRenderer* ClippedSprite(Runtime& rt, SceneObject* parent) {
    SceneObject* o = rt.CreateObject("Sprite", parent);
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetSharedMaterial(std::make_shared<Material>(*Material::Default("Unlit/Color")));
    o->AddComponent<TileClipBoundary>()->margin = Vector2(3, 5);
    return sprite;
}

}  // namespace

// The clip rectangle is the root's area at its world position, the margin raising the bottom edge,
// cut to the sub-root's when the nearest root is one; without a root the sprite is left alone.
TEST(TileClipBoundaryTest, ClipsToTheRootAndSubRootOrSkipsWithoutRoot) {
    const auto gl = GraphicsContext::CreateOffscreen();  // materials need their shader
    RainbowWall wall;
    Runtime::CurrentScope scope(wall.rt);
    SceneObject* tile = wall.rt.CreateObject("Tile");
    tile->GetTransform().SetPosition(Vector3(100, 200, 0));
    tile->AddComponent<TileClipRoot>()->localMax = Vector2(192, 180);
    SceneObject* content = wall.rt.CreateObject("content", tile);
    content->GetTransform().SetLocalPosition(Vector3(10, 10, 0));
    auto* sub = content->AddComponent<TileClipRoot>();
    sub->SubRoot = true;
    sub->localMax = Vector2(150, 300);
    SpriteRenderer* inTile = ClippedSprite(wall.rt, tile);
    SpriteRenderer* inContent = ClippedSprite(wall.rt, content);
    SpriteRenderer* loose = ClippedSprite(wall.rt, nullptr);
    wall.Frames(1);
    EXPECT_EQ(inTile->GetMaterial()->GetVector("_min"), Vector4(100, 205, 0, 0));
    EXPECT_EQ(inTile->GetMaterial()->GetVector("_max"), Vector4(292, 380, 0, 0));
    EXPECT_EQ(inContent->GetMaterial()->GetVector("_min"), Vector4(110, 215, 0, 0));
    EXPECT_EQ(inContent->GetMaterial()->GetVector("_max"), Vector4(260, 380, 0, 0));
    EXPECT_EQ(inContent->GetComponent<TileClipBoundary>()->subRoot.Get(), sub);
    EXPECT_EQ(loose->GetMaterial()->GetVector("_max"), Vector4(0, 0, 0, 0));
    EXPECT_EQ(wall.log.Count("no TileClipRoot above it"), 1u);
    // The rectangle follows the tile.
    tile->GetTransform().SetPosition(Vector3(0, 0, 0));
    wall.Frames(1);
    EXPECT_EQ(inTile->GetMaterial()->GetVector("_max"), Vector4(192, 180, 0, 0));
}

// When the room empties the shadow slides out to the orchestrator's offset and the clip root's
// shadow margin over shadowExpandDuration, and back when presence returns; a duration of 0 puts it
// there at once, never at NaN.
TEST(PresenceSensitiveShadowTest, SlidesOutAndBackOverTheExpandDuration) {
    for (const float duration : {0.7f, 0.0f}) {
        SCOPED_TRACE(duration);
        RainbowWall wall;
        wall.o->shadowExpandDuration = duration;
        wall.o->shadowOffset = Vector3(6, -9, 1);
        Runtime::CurrentScope scope(wall.rt);
        SceneObject* tile = wall.rt.CreateObject("Tile");
        tile->AddComponent<TileClipRoot>()->shadowMargin = Vector2(4, 8);
        SceneObject* shadow = wall.rt.CreateObject("Shadow", tile);
        auto* boundary = shadow->AddComponent<TileClipBoundary>();
        shadow->AddComponent<PresenceSensitiveShadow>();
        wall.Frames(1);  // presence (true at first) is not found: the shadow shows
        if (duration > 0.0f) {
            wall.Seconds(0.35 - DT);
            const Vector3 half = shadow->GetTransform().LocalPosition();
            EXPECT_NEAR(half.x, 3.0f, 0.3f);
            EXPECT_NEAR(boundary->margin.y, 4.0f, 0.4f);
            wall.Seconds(0.4);
        }
        wall.Frames(1);
        EXPECT_EQ(shadow->GetTransform().LocalPosition(), Vector3(6, -9, 1));
        EXPECT_EQ(boundary->margin, Vector2(4, 8));
        wall.Viewer(3, 4.0f);
        wall.Seconds(3.2);  // past the warm-up, presence found: back under the tile
        wall.Seconds(duration + 0.1);
        EXPECT_EQ(shadow->GetTransform().LocalPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(boundary->margin, Vector2(0, 0));
    }
}

// "Focused" and "Presence" are set on an animator that has them (focus inverted on request); an
// animator without them is not written to, so nothing is warned about.
TEST(AnimationFlagPerPresenceTest, SetsTheFlagsTheAnimatorHas) {
    RainbowWall wall;
    Runtime::CurrentScope scope(wall.rt);
    auto flags = std::make_shared<AnimatorController>();
    flags->parameters = {{"Focused", AnimatorParameterType::Bool}, {"Presence", AnimatorParameterType::Bool}};
    auto make = [&](float x, bool inverse, std::shared_ptr<AnimatorController> controller) {
        SceneObject* o = wall.rt.CreateObject("Flagged");
        o->GetTransform().SetPosition(Vector3(x, 0, 0));
        o->AddComponent<Animator>()->SetController(std::move(controller));
        o->AddComponent<AnimationFlagPerPresence>()->inverseFocus = inverse;
        return o->GetComponent<Animator>();
    };
    Animator* front = make(170, false, flags);  // map column 1
    Animator* inverted = make(170, true, flags);
    Animator* aside = make(1000, false, flags);  // column 6
    make(170, false, RainbowParameters());
    wall.Viewer(1, 4.0f);
    wall.Seconds(3.1);
    EXPECT_TRUE(front->GetBool("Focused"));
    EXPECT_FALSE(inverted->GetBool("Focused"));
    EXPECT_FALSE(aside->GetBool("Focused"));
    EXPECT_TRUE(aside->GetBool("Presence"));
    EXPECT_EQ(wall.log.Count(LogLevel::Warning), 0u);
}

// Whole steps of z degrees; none for z = 0; only k = 0 when a step is more than a turn.
TEST(RandomizeRotationTest, TurnsByWholeStepsOfZ) {
    struct Case {
        int z;
        bool turns;
    };
    for (const Case c : {Case{0, false}, Case{90, true}, Case{-90, true}, Case{45, true}, Case{400, false},
                         Case{-720, false}}) {
        SCOPED_TRACE(c.z);
        RainbowWall wall;
        Runtime::CurrentScope scope(wall.rt);
        std::vector<RandomizeRotation*> turned;
        const Quaternion start = Quaternion::AngleAxis(10, Vector3(0, 0, 1));
        for (int i = 0; i < 40; ++i) {
            SceneObject* o = wall.rt.CreateObject("Turned");
            o->GetTransform().SetRotation(start);
            auto* r = o->AddComponent<RandomizeRotation>();
            r->z = c.z;
            turned.push_back(r);
        }
        wall.Frames(1);
        int moved = 0;
        for (auto* r : turned) {
            const Quaternion q = r->GetTransform().Rotation();
            if (c.z == 0) {
                EXPECT_EQ(q, start);
                continue;
            }
            const float angle = q.EulerAngles().z;
            const float steps = angle / static_cast<float>(std::abs(c.z));
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << angle;
            moved += Quaternion::Angle(q, Quaternion::Identity()) > 1.0f;
        }
        if (c.turns) {
            EXPECT_GT(moved, 20);
        } else {
            EXPECT_EQ(moved, 0);
        }
    }
}

namespace {

// Copies of a one-unit box scattered over a 10 × 10 region at the origin, from seed 7.
struct Scatter {
    RainbowWall wall;
    SpawnDistributed* spawner = nullptr;
    explicit Scatter(int quantity, bool avoid) {
        RegisterPhysicsTypes();
        Runtime::CurrentScope scope(wall.rt);
        SceneObject* box = wall.rt.CreateTemplate("Box");
        box->AddComponent<BoxCollider>();
        spawner = wall.rt.CreateObject("Scatter")->AddComponent<SpawnDistributed>();
        spawner->region = Vector2(10, 10);
        spawner->prefab = box;
        spawner->quantity = quantity;
        spawner->seed = 7;
        spawner->avoidCollision = avoid;
        spawner->collisionSphereSize = 0.5f;
    }
    std::vector<Vector3> Run() {
        wall.Frames(1);
        std::vector<Vector3> at;
        for (Transform* t : spawner->GetTransform().Children()) at.push_back(t->Position());
        return at;
    }
};

}  // namespace

// Copies land inside the region, the same places for the same seed; a wall covering the region
// leaves every item without a free place, so none is made; a crowded region gets fewer than asked.
TEST(SpawnDistributedTest, PlacesFewerCopiesWhereEveryTryCollides) {
    Scatter a(12, false), b(12, false);
    const std::vector<Vector3> placed = a.Run();
    ASSERT_EQ(placed.size(), 12u);
    EXPECT_EQ(placed, b.Run());
    for (const Vector3& p : placed) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 10.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 10.0f);
    }
    for (Transform* t : a.spawner->GetTransform().Children()) {
        const float s = t->LocalScale().x;
        EXPECT_GE(s, 0.6f);
        EXPECT_LE(s, 1.5f);
    }

    Scatter blocked(5, true);
    {
        Runtime::CurrentScope scope(blocked.wall.rt);
        SceneObject* slab = blocked.wall.rt.CreateObject("Slab");
        slab->GetTransform().SetPosition(Vector3(5, 5, 0));
        slab->GetTransform().SetLocalScale(Vector3(30, 30, 30));
        slab->AddComponent<BoxCollider>();
    }
    EXPECT_EQ(blocked.Run().size(), 0u);

    Scatter crowded(400, true);
    const size_t n = crowded.Run().size();
    EXPECT_LT(n, 400u);
    EXPECT_GT(n, 10u);
    // Running again starts over: the old copies go first.
    crowded.spawner->Start();
    EXPECT_EQ(crowded.spawner->GetTransform().ChildCount(), n);
}

// The first trigger comes within maxDelay - minDelay, later ones minDelay to maxDelay apart; a
// deactivated object fires no more.
TEST(RandomAnimationTriggerTest, FiresAtRandomIntervalsWhileActive) {
    RainbowWall wall;
    Runtime::CurrentScope scope(wall.rt);
    SceneObject* o = wall.rt.CreateObject("Blinker");
    o->AddComponent<Animator>()->SetController(RainbowParameters());
    auto* r = o->AddComponent<RandomAnimationTrigger>();
    r->trigger = "peak";
    r->minDelay = 1.0f;
    r->maxDelay = 2.5f;
    std::vector<double> at;
    while (wall.Now() < 30.0) {
        const int before = r->Fired();
        wall.Frames(1);
        if (r->Fired() != before) at.push_back(wall.Now());
    }
    ASSERT_GT(at.size(), 10u);
    EXPECT_LE(at[0], 1.5 + 2 * DT);
    for (size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], 1.0 - 1e-6);
        EXPECT_LE(at[i] - at[i - 1], 2.5 + 2 * DT);
    }
    EXPECT_TRUE(o->GetComponent<Animator>()->GetBool("peak"));
    o->SetActive(false);
    const int fired = r->Fired();
    wall.Seconds(10.0);
    EXPECT_EQ(r->Fired(), fired);
}

// A billion copies (a typing error in a package) hung the first frame; the scatter is cut to the cap.
TEST(SpawnDistributedTest, ABillionCopiesAreCutWithAWarning) {
    Scatter huge(1000000000, false);
    EXPECT_EQ(huge.Run().size(), size_t(SpawnDistributed::MAX_QUANTITY));
    EXPECT_EQ(huge.wall.log.Count("SpawnDistributed: quantity 1000000000 is more than 1024; keeping 1024"),
              1u);
}
