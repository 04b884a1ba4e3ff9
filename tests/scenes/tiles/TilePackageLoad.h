/*
 * Takes one tile package from a posted LoadScene message to the two host callbacks that report it
 * running, stepping the app by hand in between. The checks don't abort, so a failed load still
 * returns its scene time to the caller.
 */
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTypes.h"
#include "host/AmbientApp.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "scenes/tiles/TilesTypes.h"
#include "signal/SignalTypes.h"
#include "tests/host/HostRig.h"

namespace ambient::tilestest {

// Loads build/packages/NAME.ambpkg through the host bridge as the device would, frames of `dt`
// until the host has heard that it loaded and that its radar scene started; returns the scene time
// spent.
inline double LoadTilePackage(AmbientApp& app, const ambient::testing::RecordingHost& host, const char* name,
                              int sceneId, float dt) {
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterMapsTypes();
    RegisterRadarMotionTypes();
    RegisterTilesTypes();
    Log::SetStderrEnabled(false);
    const std::string package = fmt::format("{}/packages/{}.ambpkg", AMBIENT_BINARY_DIR, name);
    EXPECT_TRUE(std::filesystem::exists(package)) << package;
    // Doubled braces are fmt's escape for literal ones, so scene 9 is sent as an object whose
    // sceneId is 9.
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": {}, "assetBundlePath": "{}"}})", sceneId, package));
    double t = 0.0;
    // The limit is in real time, while t counts scene time: 100 frames of 0.02 return 2.0 however
    // long they took.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        app.Frame(dt);
        t += dt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Either callback may come first, but a wrong or extra one fails here; the loop only counted
    // them.
    EXPECT_THAT(host.calls, ::testing::UnorderedElementsAre(
                                fmt::format("onUnitySceneLoadedSuccessfully(\"{}\")", sceneId),
                                "onRadarEnabledSceneStarted(\"\")"));
    return t;
}

}  // namespace ambient::tilestest
