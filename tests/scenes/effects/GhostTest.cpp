#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/package/PackageManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureMemory.h"
#include "engine/scene/Runtime.h"
#include "scenes/effects/GhostBlendScript.h"
#include "scenes/effects/SSGhostBlitFeature.h"
#include "tests/support/LogCapture.h"

using namespace ambient;
using test::Near;

namespace {

const std::string GHOST_PACKAGE = AMBIENT_BINARY_DIR "/packages/ghost.ambpkg";
const char* REFERENCES = "tests/scenes/effects/reference";

// A white square one unit wide over a dark camera 10 units tall (18 px to a unit on 320 × 180). With
// `ghostPackage` the package's "Hidden/GhostBlend" can be found; its scene is not loaded.
class Ghost : public ::testing::Test {
protected:
    void Build(bool ghostPackage, float contribution = 0.5f, int width = test::WIDTH,
               int height = test::HEIGHT) {
        test::Context();
        {
            // The screen the ghost's history is made for, before its first frame.
            Runtime::CurrentScope scope(rt);
            Screen::SetSize(width, height);
        }
        RegisterRenderTypes();
        if (ghostPackage) {
            ASSERT_TRUE(std::filesystem::exists(GHOST_PACKAGE)) << GHOST_PACKAGE;
            packages = std::make_unique<PackageManager>(rt);
            packages->LoadFromFile(GHOST_PACKAGE);
        }
        target = RenderTexture::Create(width, height, true);
        SceneObject* cam = rt.CreateObject("Main Camera");
        cam->GetTransform().SetPosition(Vector3(0, 0, -10));
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5);
        camera->SetBackgroundColor(Color(0.05f, 0.05f, 0.1f, 1));
        ghost = cam->AddComponent<GhostBlendScript>();
        ghost->contribution = contribution;
        square = rt.CreateObject("Square");
        square->GetTransform().SetPosition(Vector3(-6, 0, 0));
        square->AddComponent<SpriteRenderer>()->SetSprite(
            Sprite::Create(Texture::Solid(Color(1, 1, 1, 1), 18), 18));
        world.Attach(rt, target);
    }
    void TearDown() override {
        rt.DestroyImmediate(square);  // objects first, the package's assets after
        packages.reset();
    }
    void Step(float dx) {
        square->GetTransform().SetPosition(square->GetTransform().Position() + Vector3(dx, 0, 0));
        rt.Frame(1.0f / 60);
    }
    // Grey level of the pixel at world (x, 0).
    int At(float x) {
        const test::Image img = test::Read(*target);
        const int px = static_cast<int>((x + 8.8889f) * 18);
        return img.At(px, 90)[0];
    }

    Runtime rt;
    std::unique_ptr<PackageManager> packages;
    RenderWorld world;
    std::shared_ptr<RenderTexture> target;
    GhostBlendScript* ghost = nullptr;
    SceneObject* square = nullptr;
    LogCapture log;
};

// The square moving right a unit a frame leaves a trail that halves each frame (contribution 0.5 and
// the package's small step down), and the trail is gone once the square has stood still long enough.
TEST_F(Ghost, TrailBehindAMovingSquareFadesFrameByFrame) {
    Build(true, 0.5f);
    for (int i = 0; i < 8; ++i) Step(1);  // the square now at x = 2
    const test::Image moving = test::Read(*target);
    EXPECT_EQ(At(2), 255);
    EXPECT_NEAR(At(1), 127, 3);
    EXPECT_NEAR(At(0), 62, 3);
    EXPECT_NEAR(At(-1), 30, 3);
    EXPECT_LT(At(-4), 20);
    EXPECT_TRUE(test::MatchesReference(moving, "ghost_trail_moving", 8, 0.002, REFERENCES));
    for (int i = 0; i < 30; ++i) Step(0);
    const test::Image stopped = test::Read(*target);
    EXPECT_NEAR(At(1), 13, 3);  // the background again
    EXPECT_TRUE(test::MatchesReference(stopped, "ghost_trail_stopped", 8, 0.002, REFERENCES));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Without the shader the camera's image passes through untouched, and that is said once.
TEST_F(Ghost, MissingShaderPassesTheImageThroughAndLogsOnce) {
    Build(false);
    for (int i = 0; i < 8; ++i) Step(1);
    EXPECT_EQ(At(2), 255);
    EXPECT_NEAR(At(1), 13, 3);  // no trail
    EXPECT_EQ(log.Count("no shader \"Hidden/GhostBlend\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Ten thousand frames of the per-camera ghost and the pipeline pass together: the pooled targets and
// the GPU bytes of every texture stay what they were after the first frame, and no temporary is
// held between frames.
TEST_F(Ghost, PoolAndTextureBytesStayConstantOverTenThousandFrames) {
    Build(true, 0.9f, 64, 36);
    SceneObject* f = rt.CreateObject("Feature");
    rt.BeginAwakeBatch();
    auto* feature = f->AddComponent<SSGhostBlitFeature>();
    feature->settings.MaterialToBlit = std::make_shared<Material>(Shader::Find("Hidden/Blit"));
    rt.EndAwakeBatch();
    ASSERT_NE(feature->Pass(), nullptr);
    EXPECT_EQ(feature->Pass()->profilerTag, "SS Ghost custom pass");
    Step(0.01f);
    const int pooled = RenderTexture::TemporaryCount();
    const std::int64_t bytes = TextureMemory::TotalBytes();
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
    for (int i = 0; i < 10000; ++i) {
        Step(i % 200 < 100 ? 0.05f : -0.05f);
        if (i % 1000 == 0) {
            EXPECT_EQ(RenderTexture::TemporaryCount(), pooled) << i;
            EXPECT_EQ(TextureMemory::TotalBytes(), bytes) << i;
        }
    }
    EXPECT_EQ(RenderTexture::TemporaryCount(), pooled);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
    EXPECT_EQ(TextureMemory::TotalBytes(), bytes);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
