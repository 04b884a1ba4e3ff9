#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/effects/EffectsTypes.h"
#include "scenes/effects/SceneControllerLeavesClose.h"
#include "scenes/effects/WindManager.h"
#include "tests/support/RecordingHost.h"

using namespace ambient;
using ::testing::UnorderedElementsAre;

namespace {

constexpr float DT = 1.0f / 30.0f;

// The leaves package through the host bridge under the simulator's walk: the wind blows the way the
// walker goes, dies down while they stand, and no near leaf is ever left outside the bounds.
TEST(LeavesEndToEndTest, WindFollowsTheWalkerAndLeavesStayInBounds) {
    const std::string package = AMBIENT_BINARY_DIR "/packages/leaves.ambpkg";
    ASSERT_TRUE(std::filesystem::exists(package)) << package;
    auto context = GraphicsContext::CreateOffscreen();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterRadarTypes();
    RegisterMapsTypes();
    RegisterRadarMotionTypes();
    RegisterEffectsTypes();
    RecordingHost host;
    AmbientApp app(&host);
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": 3, "assetBundlePath": "{}"}})", package));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        app.Frame(DT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_THAT(host.calls, UnorderedElementsAre("onUnitySceneLoadedSuccessfully(\"3\")",
                                                 "onRadarEnabledSceneStarted(\"\")"));
    std::vector<SceneControllerLeavesClose*> groups =
        app.GetRuntime().FindObjectsOfType<SceneControllerLeavesClose>();
    ASSERT_EQ(groups.size(), 4u);
    SceneControllerLeavesClose* lead = nullptr;
    for (auto* g : groups)
        if (g->LeafWindManager) lead = g;
    ASSERT_NE(lead, nullptr);
    WindManager* wind = lead->LeafWindManager.Get();

    RadarFeed walk = RadarFeed::Open("sim:walk");
    double t = 0;
    int withWalker = 0, against = 0, outside = 0;
    float strongest = 0;
    auto run = [&](RadarFeed& feed, double seconds, auto&& each) {
        for (const double end = t + seconds; t < end; t += DT) {
            while (feed.Due(t)) app.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
            app.Frame(DT);
            each();
            for (auto* g : groups)
                for (const auto& leaf : g->Leaves()) {
                    const Vector3 p = leaf->GetTransform().Position();
                    // Recycling runs before physics moves the leaves again: a frame's fall of slack.
                    outside += std::fabs(p.x) > g->xBoundary + 0.5f ||
                               p.y < SceneControllerLeavesClose::FLOOR_Y - 0.5f;
                }
        }
    };
    // Two walks across: while the tracked point moves fast, the wind has its sign.
    run(walk, 28.0, [&] {
        const float dx = lead->xPosDelta;
        if (std::fabs(dx) > 0.05f && std::fabs(lead->currentValue) > 2) {
            (dx > 0) == (lead->currentValue > 0) ? ++withWalker : ++against;
            strongest = std::max(strongest, std::fabs(lead->currentValue));
        }
        EXPECT_EQ(wind->windForceLeftRight, lead->currentValue);
    });
    EXPECT_GT(withWalker, 20);
    EXPECT_LT(against, withWalker / 10 + 1);
    EXPECT_GT(strongest, 4.0f);

    RadarFeed still = RadarFeed::Open("sim:still");
    run(still, 20.0, [] {});
    EXPECT_LT(std::fabs(lead->currentValue), 1.0f) << "the wind dies down while the viewer stands";
    EXPECT_EQ(outside, 0);
}

}  // namespace
