/*
 * Drives a scene package by posting messages to the app and running its frames, and judges
 * progress by the number of callbacks the host has recorded. Load therefore needs a host with no
 * calls yet, while Unload clears the list itself.
 */
#include "tests/support/PackageHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "radar/sim/RadarFeed.h"

namespace ambient {

PackageHost::PackageHost() {
    Log::SetStderrEnabled(false);
}

PackageHost::~PackageHost() {
    Log::SetStderrEnabled(true);
}

void PackageHost::FramesUntilCalls(size_t count, double dt) {
    // Generous: the package is read on the loader's thread, which a loaded machine starves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Running out of time is not reported here; the caller sees it as missing callbacks.
    while (host.calls.size() < count && std::chrono::steady_clock::now() < deadline) {
        app.Frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool PackageHost::Load(const std::string& name, int sceneId) {
    const std::string package = std::string(AMBIENT_BINARY_DIR) + "/packages/" + name + ".ambpkg";
    EXPECT_TRUE(std::filesystem::exists(package)) << package;
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": {}, "assetBundlePath": "{}"}})", sceneId, package));
    FramesUntilCalls(2, 0.0);
    const auto expected = ::testing::UnorderedElementsAre(
        fmt::format("onUnitySceneLoadedSuccessfully(\"{}\")", sceneId), "onRadarEnabledSceneStarted(\"\")");
    // Compares the whole list in either order, so an extra callback fails as well as a missing
    // one.
    EXPECT_THAT(host.calls, expected);
    return ::testing::Matches(expected)(host.calls);
}

void PackageHost::Run(const char* scenario, double seconds, const std::function<void()>& each, float dt) {
    RadarFeed feed = RadarFeed::Open(scenario);
    // The feed starts at zero while t carries on between runs: a Run entered at t = 5 first asks
    // for what is due at 0.
    const double start = t;
    for (const double end = t + seconds; t < end; t += dt) {
        while (feed.Due(t - start)) app.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
        app.Frame(dt);
        if (each) {
            each();
            // A fatal assertion inside `each` returns only from `each`, so the loop has to look
            // for it.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

std::vector<std::string> PackageHost::Unload() {
    host.calls.clear();
    app.PostMessage("UnityShim", "UnloadCurrentScene", "");
    FramesUntilCalls(2, DT);
    return host.calls;
}

}  // namespace ambient
