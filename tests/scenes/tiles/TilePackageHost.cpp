#include "TilePackageHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/tiles/TilesTypes.h"
#include "signal/SignalTypes.h"

namespace ambient::tilestest {

TilePackageHost::TilePackageHost(const std::string& name, int sceneId) {
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterMapsTypes();
    RegisterRadarMotionTypes();
    RegisterTilesTypes();
    Log::SetStderrEnabled(false);
    const std::string package = std::string(AMBIENT_BINARY_DIR) + "/packages/" + name + ".ambpkg";
    EXPECT_TRUE(std::filesystem::exists(package)) << package;
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": {}, "assetBundlePath": "{}"}})", sceneId, package));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        app.Frame(DT);
        t += DT;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(host.calls, ::testing::UnorderedElementsAre(
                                fmt::format("onUnitySceneLoadedSuccessfully(\"{}\")", sceneId),
                                "onRadarEnabledSceneStarted(\"\")"));
}

TilePackageHost::~TilePackageHost() {
    Log::SetStderrEnabled(true);
}

void TilePackageHost::Run(const char* scenario, double seconds, const std::function<void()>& each, float dt) {
    RadarFeed feed = RadarFeed::Open(scenario);
    const double start = t;
    for (const double end = t + seconds; t < end; t += dt) {
        while (feed.Due(t - start)) app.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
        app.Frame(dt);
        if (each) each();
    }
}

}  // namespace ambient::tilestest
