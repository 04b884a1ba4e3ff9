#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "TilesFixtures.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TilesThemeManager.h"

using namespace ambient;
using namespace ambient::tilestest;

// The default spawner covers 1920 × 1080 with 6 rows of 11 tiles, row-major from the bottom row, the
// first column centred at x = 6; angles alternate by column, odd tiles have their circle mirrored.
TEST(SpawnerTest, LaysOutSixRowsOfElevenTilesRowMajorFromTheBottom) {
    Wall wall;
    wall.Frames(1);
    const auto& tiles = wall.spawner->Tiles;
    ASSERT_EQ(tiles.size(), 66u);
    EXPECT_EQ(wall.o->Rows(), 6);
    EXPECT_EQ(wall.o->Cols(), 11);
    EXPECT_EQ(static_cast<int>(wall.log.Count("Create tile 6 11")), 66);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 11; ++j) {
            const BlueTileController* tile = wall.Tile(i, j);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->tileRow, i);
            EXPECT_EQ(tile->tileCol, j);
            const Transform& t = tile->GetTransform();
            EXPECT_FLOAT_EQ(t.Position().x, 6.0f + 192.0f * j);
            EXPECT_FLOAT_EQ(t.Position().y, 90.0f + 180.0f * i);
            EXPECT_EQ(t.LocalScale(), Vector3(192, 180, 1));
            EXPECT_NEAR(t.LocalEulerAngles().z, j % 2 ? 270.0f : 90.0f, 1e-3f) << i << "," << j;
            const float mirror = t.Find("tileCircle")->LocalScale().y;
            EXPECT_EQ(mirror, (i + j) % 2 ? -1.0f : 1.0f) << i << "," << j;
        }
}

// Sizes and offsets at the ends of their range: no overflow on the way, and a grid of more tiles a
// side than the screen has pixels is refused with an error instead of being built.
TEST(SpawnerTest, ExtremeSizesAndOffsetsNeitherOverflowNorBuildMillionsOfTiles) {
    struct Case {
        int width, offsetX;
        size_t tiles;
    };
    for (const Case& c : {Case{std::numeric_limits<int>::max(), -90, 6}, Case{192, -1000000000, 0},
                          Case{192, std::numeric_limits<int>::min(), 0}}) {
        SCOPED_TRACE(c.offsetX);
        Wall wall;
        wall.spawner->width = c.width;
        wall.spawner->OffsetX = c.offsetX;
        wall.Frames(1);
        EXPECT_EQ(wall.spawner->Tiles.size(), c.tiles);
        EXPECT_EQ(wall.log.Count("no tiles made"), c.tiles ? 0u : 1u);
    }
}

namespace {

// A themed wall: backgrounds and a tile template with sprites where the theme expects them.
struct ThemeRig {
    Wall wall;
    SceneObject* odd;
    SceneObject* even;
    TilesThemeManager* theme = nullptr;
    std::shared_ptr<TilesThemeSettings> settings = std::make_shared<TilesThemeSettings>();

    explicit ThemeRig(bool withUpperRight = true) {
        odd = wall.rt.CreateObject("Background Odd");
        odd->AddComponent<SpriteRenderer>();
        even = wall.rt.CreateObject("Background Even");
        even->AddComponent<SpriteRenderer>();
        wall.tileTemplate->FindChild("tileStar/spriteContainer")->AddComponent<SpriteRenderer>();
        SceneObject* circle = wall.tileTemplate->FindChild("tileCircle");
        for (const char* q : {"UpperLeft", "UpperRight", "LowerRight", "LowerLeft"})
            if (withUpperRight || std::string_view(q) != "UpperRight")
                circle->FindChild(q)->AddComponent<SpriteRenderer>();
        settings->backgroundColorOdd = Color(0.1f, 0.2f, 0.5f, 1);
        settings->backgroundColorEven = Color(0.2f, 0.3f, 0.6f, 1);
        settings->tileCircleUpperLeft = Color(0.3f, 0.5f, 0.8f, 1);
        settings->tileCircleLowerRight = Color(0.4f, 0.6f, 0.9f, 1);
        settings->tileStarColorOdd = Color(0.9f, 0.95f, 1.0f, 1);
        settings->tileStarColorEven = Color(0.95f, 0.8f, 0.5f, 1);
    }
    // The theme manager is enabled before the spawner starts, as in the scene.
    void Apply(bool withSettings, bool withOdd, bool withTemplate) {
        wall.rt.BeginAwakeBatch();
        theme = wall.rt.CreateObject("Theme")->AddComponent<TilesThemeManager>();
        if (withSettings) theme->ThemeSettings = settings;
        if (withOdd) theme->BackgroundOddObject = odd;
        theme->BackgroundEvenObject = even;
        if (withTemplate) theme->TilePrefab = wall.tileTemplate;
        wall.rt.EndAwakeBatch();
        wall.Frames(1);
    }
    Color StarColor(int row, int col) const {
        return wall.Tile(row, col)
            ->StarTransform()
            ->Find("spriteContainer")
            ->GetSceneObject()
            .GetComponent<SpriteRenderer>()
            ->GetColor();
    }
};

}  // namespace

// The theme colours the backgrounds and the template before the spawner copies it: star colours
// alternate by (row + column), each circle quarter has its colour.
TEST(ThemeTest, ColoursBackgroundsAndTheTemplateBeforeTheSpawnerCopiesIt) {
    ThemeRig rig;
    rig.Apply(true, true, true);
    EXPECT_EQ(rig.odd->GetComponent<SpriteRenderer>()->GetColor(), rig.settings->backgroundColorOdd);
    EXPECT_EQ(rig.even->GetComponent<SpriteRenderer>()->GetColor(), rig.settings->backgroundColorEven);
    EXPECT_EQ(rig.StarColor(0, 0), rig.settings->tileStarColorOdd);
    EXPECT_EQ(rig.StarColor(0, 1), rig.settings->tileStarColorEven);
    EXPECT_EQ(rig.StarColor(3, 4), rig.settings->tileStarColorEven);
    const Transform* circle = rig.wall.Tile(2, 2)->GetTransform().Find("tileCircle");
    EXPECT_EQ(circle->Find("LowerRight")->GetSceneObject().GetComponent<SpriteRenderer>()->GetColor(),
              rig.settings->tileCircleLowerRight);
    EXPECT_EQ(static_cast<int>(rig.wall.log.Count("Applied backgroundColorOdd to Background Odd")), 1);
    EXPECT_EQ(static_cast<int>(rig.wall.log.Count("Applied tileCircleUpperLeft to UpperLeft")), 1);
    EXPECT_EQ(static_cast<int>(rig.wall.log.Count("Applied tileStarColorEven to Tile")), 1);
}

// Each missing piece is named; a missing settings file or background stops before the template.
TEST(ThemeTest, MissingPiecesAreNamedAndStopWhereTheyMust) {
    struct Case {
        bool settings, odd, tile, upperRight;
        const char* warning;
        bool templateThemed;
    } cases[] = {
        {false, true, true, true, "ThemeSettings is not assigned. Please assign a settings file.", false},
        {true, false, true, true, "BackgroundOddObject is not assigned. Please assign a target GameObject.",
         false},
        {true, true, false, true, "TilePrefab is not assigned. Please assign a target GameObject.", false},
        {true, true, true, false, "SpriteRenderer UpperRight not found on tileCircle.", true},
    };
    for (const Case& c : cases) {
        ThemeRig rig(c.upperRight);
        rig.Apply(c.settings, c.odd, c.tile);
        EXPECT_EQ(static_cast<int>(rig.wall.log.Count(c.warning)), 1) << c.warning;
        EXPECT_EQ(rig.StarColor(0, 0) == rig.settings->tileStarColorOdd, c.templateThemed) << c.warning;
    }
}
