#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/RenderOutput.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/sim/RadarFeed.h"
#include "radar/sim/RadarRecording.h"
#include "scenes/tiles/TilesTypes.h"
#include "signal/SignalTypes.h"

using namespace ambient;

namespace {

const std::string PACKAGE = std::string(AMBIENT_BINARY_DIR) + "/packages/rainbow-tiles.ambpkg";

}  // namespace

// The rainbow package drawn at 320 × 180 under the recorded walk (in, stand, out): the wall at rest
// with one idle flip, the arrival front crossing it, and the tiles in front of the standing viewer
// turned and lifted. Look at <build>/render-frames/ before rewriting the references.
TEST(RainbowRenderTest, MomentsOfTheWalkMatchTheirReferenceImages) {
    if (!std::filesystem::exists(PACKAGE)) GTEST_SKIP() << "rainbow-tiles package not built";
    std::unique_ptr<RenderOutput> output;
    try {
        output = std::make_unique<RenderOutput>(
            RenderOutput::Options{test::WIDTH, test::HEIGHT, "", false, 30, 4});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no graphics: " << e.what();
    }
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterMapsTypes();
    RegisterRadarMotionTypes();
    RegisterTilesTypes();
    Log::SetStderrEnabled(false);
    Runtime rt;
    output->Attach(rt);
    PackageManager packages(rt);
    SceneManager scenes(packages);
    auto package = packages.LoadFromFile(PACKAGE);
    ASSERT_TRUE(package);
    auto op = scenes.LoadSceneAsync(package->GetAllScenePaths().at(0));
    for (int i = 0; i < 10 && !op->IsDone(); ++i) rt.Frame(1.0f / 30);
    ASSERT_TRUE(op->IsDone());
    RadarFeed feed = RadarFeed::FromRecording(
        RadarRecording::Read(std::string(AMBIENT_SOURCE_DIR "/tests/scenes/koi/data/walk.json")));
    const struct {
        int frame;
        const char* name;
    } moments[] = {{45, "rainbow_walk_01s"}, {150, "rainbow_walk_05s"}, {300, "rainbow_walk_10s"}};
    double t = 0;
    int frame = 0;
    for (const auto& m : moments) {
        for (; frame < m.frame; ++frame) {
            while (feed.Due(t)) rt.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
            rt.Frame(1.0f / 30);
            t += 1.0 / 30;
        }
        EXPECT_TRUE(test::MatchesReference(test::Read(output->Target()), m.name, 8, 0.004,
                                           "tests/scenes/tiles/reference"))
            << m.name;
    }
}
