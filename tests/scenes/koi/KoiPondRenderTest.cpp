#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "boids/BoidsTypes.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/PngFrameSink.h"
#include "engine/render/RenderOutput.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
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

// Loads the built koi package, feeds it the simulator's walk, and writes small frames to
// build/koi-preview/ for looking at; checks that the pond is lit and that koi appear.
TEST(KoiPondRenderTest, ThePondRendersWithKoiUnderTheWalk) {
    const std::string package = std::string(AMBIENT_BINARY_DIR) + "/packages/koi.ambpkg";
    if (!std::filesystem::exists(package)) GTEST_SKIP() << "koi package not built";
    // KOI_PREVIEW_WIDTH renders larger frames for a closer look (height follows at 16:9).
    const char* widthText = std::getenv("KOI_PREVIEW_WIDTH");
    const int width = widthText ? std::max(160, std::atoi(widthText)) : 480, height = width * 9 / 16;
    std::unique_ptr<RenderOutput> output;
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
    Runtime rt;
    output->Attach(rt);
    PackageManager packages(rt);
    SceneManager scenes(packages);
    auto pkg = packages.LoadFromFile(package);
    ASSERT_TRUE(pkg);
    auto op = scenes.LoadSceneAsync(pkg->GetAllScenePaths().at(0));
    for (int i = 0; i < 10 && !op->IsDone(); ++i) rt.Frame(1.0f / 30);
    ASSERT_TRUE(op->IsDone());

    const std::string dir = std::string(AMBIENT_BINARY_DIR) + "/koi-preview";
    std::filesystem::create_directories(dir);
    RadarFeed feed = RadarFeed::Open("sim:walk");
    std::vector<std::uint8_t> pixels;
    double t = 0;
    Stats last;
    int maxFish = 0;
    for (int frame = 0; frame < 30 * 20; ++frame) {
        while (feed.Due(t)) rt.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
        rt.Frame(1.0f / 30);
        t += 1.0 / 30;
        if (auto* spawner = rt.FindObjectOfType<FishSpawner>())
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
