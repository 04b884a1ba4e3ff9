#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "GardenPackage.h"
#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/RenderOutput.h"
#include "engine/scene/Runtime.h"
#include "radar/sim/RadarFeed.h"
#include "radar/sim/RadarRecording.h"
#include "scenes/butterflies/ButterflySceneDirector.h"

using namespace ambient;

namespace {

const std::string PACKAGE = butterflytest::GardenPackagePath();
constexpr float DT = 1.0f / 30.0f;

}  // namespace

// The garden package drawn at 320 × 180: the butterflies coming in from the arc and settling on
// the flowers, the garden after half a calm minute with one on most faces (wings folded or slowly
// opening), and a visitor (the recorded walk) standing in front: the flowers there bursting and
// their butterflies fleeing sideways. The load's frames move no time, so the pictures do not depend
// on how long it took. Look at <build>/render-frames/ before rewriting the references.
TEST(ButterflyGardenRenderTest, MomentsOfACalmGardenAndAVisitorMatchTheirReferenceImages) {
    if (!std::filesystem::exists(PACKAGE)) GTEST_SKIP() << "butterflies package not built";
    std::unique_ptr<RenderOutput> output;
    try {
        output = std::make_unique<RenderOutput>(
            RenderOutput::Options{test::WIDTH, test::HEIGHT, "", false, 30, 4});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no graphics: " << e.what();
    }
    butterflytest::RegisterGardenTypes();
    Log::SetStderrEnabled(false);
    Runtime rt;
    output->Attach(rt);
    PackageManager packages(rt);
    SceneManager scenes(packages);
    auto package = packages.LoadFromFile(PACKAGE);
    ASSERT_TRUE(package);
    auto op = scenes.LoadSceneAsync(package->GetAllScenePaths().at(0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
        rt.Frame(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->IsDone());
    auto* director = rt.FindObjectOfType<ButterflySceneDirector>();
    ASSERT_NE(director, nullptr);

    // Calm until the walk starts; its frames are posted as they fall due from then on.
    constexpr int WALK_FROM = 900;
    RadarFeed feed = RadarFeed::FromRecording(
        RadarRecording::Read(std::string(AMBIENT_SOURCE_DIR "/tests/scenes/koi/data/walk.json")));
    const struct {
        int frame;
        const char* name;
    } moments[] = {
        {450, "garden_arrive_15s"}, {WALK_FROM, "garden_calm_30s"}, {WALK_FROM + 240, "garden_visitor_38s"}};
    double walkTime = 0;
    int frame = 0;
    for (const auto& m : moments) {
        for (; frame < m.frame; ++frame) {
            if (frame >= WALK_FROM) {
                while (feed.Due(walkTime))
                    rt.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
                walkTime += DT;
            }
            rt.Frame(DT);
        }
        EXPECT_GT(director->ButterflyCount(), 0u) << m.name;
        EXPECT_TRUE(test::MatchesReference(test::Read(output->Target()), m.name, 8, 0.004,
                                           "tests/scenes/butterflies/reference"))
            << m.name;
    }
    Log::SetStderrEnabled(true);
}
