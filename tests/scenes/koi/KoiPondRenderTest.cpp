#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "boids/BoidsTypes.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFrameSink.h"
#include "engine/render/RenderOutput.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"
#include "radar/RadarTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/KoiTypes.h"
#include "signal/SignalTypes.h"

using namespace ambient;

namespace {

struct Stats {
    double mean = 0;
    double bright = 0;  // share of pixels well above the water's brightness
};

Stats Measure(const std::vector<std::uint8_t>& rgba) {
    Stats s;
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const double l = (rgba[4 * i] + rgba[4 * i + 1] + rgba[4 * i + 2]) / 3.0;
        s.mean += l;
        s.bright += l > 110;
    }
    s.mean /= static_cast<double>(n);
    s.bright /= static_cast<double>(n);
    return s;
}

}  // namespace

// Loads the built koi package and feeds it the simulator's walk.
class KoiPondRenderTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string package = std::string(AMBIENT_BINARY_DIR "/packages/koi.ambpkg");
        if (!std::filesystem::exists(package)) GTEST_SKIP() << "koi package not built";
        // KOI_PREVIEW_WIDTH renders larger frames for a closer look (height follows at 16:9).
        const char* widthText = std::getenv("KOI_PREVIEW_WIDTH");
        width = widthText ? std::max(160, std::atoi(widthText)) : 480;
        height = width * 9 / 16;
        try {
            output = std::make_unique<RenderOutput>(RenderOutput::Options{width, height, "", false, 30, 1});
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no graphics: " << e.what();
        }
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterSignalTypes();
        RegisterBoidsTypes();
        RegisterKoiTypes();
        rt = std::make_unique<Runtime>();
        output->Attach(*rt);
        packages = std::make_unique<PackageManager>(*rt);
        scenes = std::make_unique<SceneManager>(*packages);
        auto pkg = packages->LoadFromFile(package);
        ASSERT_TRUE(pkg);
        auto op = scenes->LoadSceneAsync(pkg->GetAllScenePaths().at(0));
        for (int i = 0; i < 10 && !op->IsDone(); ++i) rt->Frame(1.0f / 30);
        ASSERT_TRUE(op->IsDone());
        feed = std::make_unique<RadarFeed>(RadarFeed::Open("sim:walk"));
    }

    void Step() {
        while (feed->Due(t)) rt->PostMessage("RadarData", "UpdateData", std::string(feed->NextFrame()));
        rt->Frame(1.0f / 30);
        t += 1.0 / 30;
    }

    int width = 0, height = 0;
    std::unique_ptr<RenderOutput> output;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<PackageManager> packages;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<RadarFeed> feed;
    double t = 0;
};

// Writes small frames to build/koi-preview/ for looking at; checks that the pond is lit and that
// koi appear.
TEST_F(KoiPondRenderTest, ThePondRendersWithKoiUnderTheWalk) {
    const std::string dir = std::string(AMBIENT_BINARY_DIR "/koi-preview");
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> pixels;
    Stats last;
    int maxFish = 0;
    for (int frame = 0; frame < 30 * 20; ++frame) {
        Step();
        if (auto* spawner = rt->FindObjectOfType<FishSpawner>())
            maxFish = std::max(maxFish, spawner->ActiveFishCount());
        if (frame % 100 == 99) {
            output->Target().ReadPixels(pixels);
            last = Measure(pixels);
            PngFrameSink png(fmt::format("{}/koi-{:02}s.png", dir, (frame + 1) / 30));
            png.Write(pixels, width, height);
            png.Finish();
        }
    }
    EXPECT_GT(last.mean, 8.0);
    EXPECT_LT(last.mean, 120.0);
    EXPECT_GT(last.bright, 0.002) << "no koi to be seen";
    EXPECT_GE(maxFish, 3);
}

// The pond draws with the package's own shaders and materials; each koi wears its own copy of the
// fish material with its pattern, and the ripple pass keeps the scene's clock.
TEST_F(KoiPondRenderTest, PondArtDrawsWithThePackagesMaterials) {
    for (int frame = 0; frame < 30 * 12; ++frame) Step();
    const struct {
        const char* object;
        const char* material;
        const char* shader;
    } surfaces[] = {{"Water", "KoiWater", "Koi/Water"},
                    {"Light Shafts", "KoiLightShafts", "Koi/LightShafts"}};
    for (const auto& s : surfaces) {
        SceneObject* o = rt->Find(s.object);
        ASSERT_NE(o, nullptr) << s.object;
        auto* renderer = o->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->SharedMaterial() && renderer->GetMesh()) << s.object;
        EXPECT_EQ(renderer->SharedMaterial()->Name(), s.material);
        EXPECT_EQ(renderer->SharedMaterial()->GetShader()->Name(), s.shader);
    }

    auto* pass = rt->Find("Ripples")->GetComponent<FullScreenPass>();
    ASSERT_TRUE(pass && pass->GetMaterial());
    EXPECT_EQ(pass->GetMaterial()->Name(), "KoiRipples");
    EXPECT_FLOAT_EQ(pass->GetMaterial()->GetFloat("_RippleInDuration"), 0.35f);
    EXPECT_GT(pass->GetMaterial()->GetFloat("_RippleTime"), 10.0f);

    std::set<float> seeds;
    int fish = 0;
    for (MeshRenderer* r : rt->FindObjectsOfType<MeshRenderer>()) {
        if (!r->SharedMaterial() || r->SharedMaterial()->Name() != "KoiFish") continue;
        ++fish;
        Material* own = r->GetMaterial();
        ASSERT_NE(own, r->SharedMaterial().get());
        EXPECT_EQ(own->GetShader()->Name(), "Koi/Fish");
        seeds.insert(own->GetFloat("_Seed"));
    }
    EXPECT_GE(fish, 2);
    EXPECT_EQ(static_cast<int>(seeds.size()), fish) << "koi share a pattern";
}

// The floor shows what the trail camera caught, copied in every tenth of a second and fading with
// each copy: a floor painted white shows at once and is gone again a second later.
TEST_F(KoiPondRenderTest, TheFloorKeepsAFadingTrailOfWhatTheTrailCameraSees) {
    for (int frame = 0; frame < 30 * 3; ++frame) Step();
    auto* water = rt->Find("Water")->GetComponent<MeshRenderer>();
    auto* trailCamera = rt->Find("Trail Camera")->GetComponent<Camera>();
    ASSERT_TRUE(water && trailCamera && trailCamera->TargetTexture());
    auto background =
        std::dynamic_pointer_cast<RenderTexture>(water->SharedMaterial()->GetTexture("_MainTex"));
    ASSERT_TRUE(background);
    ASSERT_NE(background, trailCamera->TargetTexture());

    // Paint right after a copy, so the next one is a few frames away.
    std::vector<std::uint8_t> before, after, frame;
    background->ReadPixels(before);
    int copies = 0;
    for (int i = 0; i < 30 && copies == 0; ++i) {
        Step();
        background->ReadPixels(after);
        copies += after != before;
        before.swap(after);
    }
    ASSERT_EQ(copies, 1) << "the background texture never changes";
    output->Target().ReadPixels(frame);
    const double plain = Measure(frame).mean;

    background->Clear(true, true, Color(1, 1, 1, 1));
    Step();
    output->Target().ReadPixels(frame);
    EXPECT_GT(Measure(frame).mean, plain + 40);

    for (int i = 0; i < 30; ++i) Step();
    output->Target().ReadPixels(frame);
    EXPECT_LT(Measure(frame).mean, plain + 6);
}
