// The threads a host brings: eight threads post radar frames and messages and log lines while the
// frame thread loads and unloads a radar scene over and over (the package reader working beside it),
// and log sinks receive lines from all of them. Under the tsan preset ThreadSanitizer sees every
// access; in the other builds the load cycles still have to come out whole.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/package/PackageBuilder.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"

#if defined(__SANITIZE_THREAD__)
#define AMBIENT_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define AMBIENT_UNDER_TSAN 1
#endif
#endif

namespace ambient {
namespace {

#ifdef AMBIENT_UNDER_TSAN
constexpr int LOAD_CYCLES = 1000;
#else
constexpr int LOAD_CYCLES = 200;
#endif

// Called on the frame thread only (callbacks run there); counted for the other threads to read.
class CycleHost : public IHostConnection {
public:
    std::atomic<int> loaded{0}, unloaded{0}, started{0}, destroyed{0}, other{0};
    void Call(std::string_view method, std::string_view) override {
        if (method == "onUnitySceneLoadedSuccessfully")
            ++loaded;
        else if (method == "onUnityUnloadRequestCompleted")
            ++unloaded;
        else if (method == "onRadarEnabledSceneStarted")
            ++started;
        else if (method == "onRadarEnabledSceneDestroyed")
            ++destroyed;
        else
            ++other;
    }
};

std::string RadarFrame(int seed) {
    std::string v;
    for (int i = 0; i < 144; ++i) v += fmt::format("{}{}", i ? "," : "", (i * 7 + seed) % 20);
    return fmt::format(
        R"({{"azimuthBinCount": 12, "elevationBinCount": 12, "energy": [{0}], "depth": [{0}], )"
        R"("velocity": [{0}]}})",
        v);
}

TEST(HostThreads, EightPostersAndLoggersWhileTheFrameThreadLoadsAThousandTimes) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("ambient-threads-{}", ::getpid());
    std::filesystem::create_directories(dir);
    const std::string package = (dir / "radar.ambpkg").string();
    {
        PackageBuilder b;
        b.AddText("manifest.json", R"({"name": "radar", "scenes": ["scenes/S.json"]})");
        b.AddText("scenes/S.json",
                  R"({"objects": [{"name": "Root", "components": [{"type": "RadarData"}]}]})");
        b.Write(package);
    }
    const bool stderrWas = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    // Two sinks, one taking every line and one removed and added again while lines arrive.
    std::atomic<long> lines{0};
    const Log::SinkId counting = Log::AddSink([&](LogLevel, std::string_view, std::uint64_t) { ++lines; });

    CycleHost host;
    {
        AmbientApp app(&host);
        constexpr int POSTERS = 8;
        std::atomic<bool> stop{false};
        std::atomic<long> posted{0};
        std::vector<std::thread> posters;
        for (int t = 0; t < POSTERS; ++t)
            posters.emplace_back([&, t] {
                const std::string frame = RadarFrame(t);
                for (int i = 0; !stop; ++i) {
                    if (i % 3 == 0) app.PostRadarFrame(frame);
                    if (i % 3 == 1) app.PostMessage("Nobody", "Poke", fmt::format("{} {}", t, i));
                    if (i % 3 == 2) Log::Info(fmt::format("poster {} line {}", t, i));
                    if (t == 0 && i % 50 == 0) {
                        const Log::SinkId s = Log::AddSink([](LogLevel, std::string_view, std::uint64_t) {});
                        Log::RemoveSink(s);
                    }
                    ++posted;
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            });

        const auto runUntil = [&](const std::atomic<int>& counter, int value) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (counter < value && std::chrono::steady_clock::now() < end) {
                app.Frame(1.0 / 60.0);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            return counter >= value;
        };
        int cycles = 0;
        for (; cycles < LOAD_CYCLES; ++cycles) {
            app.PostMessage("UnityShim", "LoadScene",
                            fmt::format(R"({{"sceneId": {}, "assetBundlePath": "{}"}})", cycles, package));
            if (!runUntil(host.loaded, cycles + 1) || !runUntil(host.started, cycles + 1)) break;
            app.PostMessage("UnityShim", "UnloadCurrentScene", "");
            if (!runUntil(host.unloaded, cycles + 1)) break;
        }
        stop = true;
        for (auto& th : posters) th.join();
        EXPECT_EQ(cycles, LOAD_CYCLES);
        EXPECT_GT(posted.load(), 0);
    }
    Log::RemoveSink(counting);
    Log::SetStderrEnabled(stderrWas);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(host.loaded, LOAD_CYCLES);
    EXPECT_EQ(host.unloaded, LOAD_CYCLES);
    EXPECT_EQ(host.started, LOAD_CYCLES);
    EXPECT_EQ(host.destroyed, LOAD_CYCLES);
    EXPECT_EQ(host.other, 0);
    EXPECT_GT(lines.load(), 0);
}

}  // namespace
}  // namespace ambient
