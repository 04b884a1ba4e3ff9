#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "KoiFixtures.h"
#include "boids/BoidsTypes.h"
#include "engine/render/RenderTypes.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/RadarDataAccessor.h"
#include "radar/RadarTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/koi/FishSceneDirector.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/KoiTypes.h"
#include "signal/SignalTypes.h"

using namespace ambient;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

namespace {

class RecordingHost : public IHostConnection {
public:
    std::vector<std::string> calls;
    void Call(std::string_view method, std::string_view text) override {
        calls.push_back(fmt::format("{}(\"{}\")", method, text));
    }
};

constexpr float DT = 1.0f / 30.0f;

}  // namespace

// The koi package through the host bridge as scene 7, fed the simulator's walk and then an empty room.
TEST(KoiEndToEndTest, LoadsReactsToTheVisitorOneFishAtATimeAndUnloads) {
    const std::string package = std::string(AMBIENT_BINARY_DIR "/packages/koi.ambpkg");
    ASSERT_TRUE(std::filesystem::exists(package)) << package;
    koitest::Graphics();  // the art needs a context; the logic runs without one too
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterBoidsTypes();
    RegisterKoiTypes();
    RecordingHost host;
    AmbientApp app(&host);
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": 7, "assetBundlePath": "{}"}})", package));
    FishSpawner* spawner = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        app.Frame(DT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_THAT(host.calls, UnorderedElementsAre("onUnitySceneLoadedSuccessfully(\"7\")",
                                                 "onRadarEnabledSceneStarted(\"\")"));
    spawner = app.GetRuntime().FindObjectOfType<FishSpawner>();
    ASSERT_NE(spawner, nullptr);
    auto* director = app.GetRuntime().FindObjectOfType<FishSceneDirector>();

    std::vector<std::pair<double, int>> counts;  // (time, fish) at every change
    int last = spawner->ActiveFishCount();
    double t = 0;
    auto run = [&](RadarFeed& feed, double seconds) {
        for (const double end = t + seconds; t < end; t += DT) {
            while (feed.Due(t)) app.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
            app.Frame(DT);
            if (const int n = spawner->ActiveFishCount(); n != last) {
                EXPECT_EQ(std::abs(n - last), 1) << "at " << t;
                counts.emplace_back(t, n);
                last = n;
            }
        }
    };
    RadarFeed empty = RadarFeed::Open("sim:empty");
    run(empty, 8.0);
    EXPECT_EQ(last, 3) << "an empty room holds the low count";
    const size_t settled = counts.size();

    RadarFeed walk = RadarFeed::Open("sim:walk");
    const double walkStart = t;
    for (int i = 0; i < 3; ++i) run(walk, 14.0);  // three visits: in, stand, out, gone
    int peak = 0;
    for (auto& [when, n] : counts) peak = std::max(peak, n);
    EXPECT_GT(peak, 3) << "activity " << director->Activity();
    EXPECT_LE(peak, 6);
    ASSERT_GT(counts.size(), settled);
    EXPECT_GT(counts[settled].first, walkStart);

    RadarFeed after = RadarFeed::Open("sim:empty");
    run(after, 60.0);
    EXPECT_EQ(last, 3) << "back to the low count once the room is empty";
    // The package pauses 0.6 s after each spawn or despawn; a frame's rounding either way.
    for (size_t i = settled + 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i].first - counts[i - 1].first, 0.6 - DT);

    host.calls.clear();
    app.PostMessage("UnityShim", "UnloadCurrentScene", "");
    const auto unloadDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < unloadDeadline) {
        app.Frame(DT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0], "onRadarEnabledSceneDestroyed(\"\")");
    EXPECT_THAT(host.calls[1], StartsWith("onUnityUnloadRequestCompleted("));
}
