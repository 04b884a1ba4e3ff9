// Runtimes made, run and ended on several threads at once. Under the tsan preset (see CONTRIBUTING)
// ThreadSanitizer checks that they share nothing unguarded: registration, the live-runtime list, the
// log, package loading.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/package/PackageBuilder.h"
#include "engine/scene/Runtime.h"
#include "host/AmbientApp.h"
#include "host/GameManager.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "signal/SignalTypes.h"

namespace ambient {
namespace {

class CountingHost : public IHostConnection {
public:
    int loaded = 0, other = 0;
    void Call(std::string_view method, std::string_view) override {
        (method == "onUnitySceneLoadedSuccessfully" ? loaded : other)++;
    }
};

TEST(ConcurrentRuntimes, CreatedRunAndDestroyedOnSeveralThreadsAtOnce) {
    const auto dir =
        std::filesystem::temp_directory_path() / fmt::format("ambient-concurrent-{}", ::getpid());
    std::filesystem::create_directories(dir);
    const std::string package = (dir / "p.ambpkg").string();
    {
        PackageBuilder b;
        b.AddText("manifest.json", R"({"name": "p", "scenes": ["scenes/S.json"]})");
        b.AddText("scenes/S.json",
                  R"({"objects": [{"name": "Root", "components": [{"type": "RadarData"}]}]})");
        b.Write(package);
    }

    constexpr int THREADS = 4, ROUNDS = 3;
    std::atomic<int> ready{0};
    std::vector<int> loaded(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // Every thread starts its first runtime at the same moment, registration included.
            ++ready;
            while (ready < THREADS) std::this_thread::yield();
            for (int round = 0; round < ROUNDS; ++round) {
                RegisterSignalTypes();  // a module registering its components at run time
                CountingHost host;
                AmbientApp app(&host);
                app.PostMessage("UnityShim", "LoadScene",
                                fmt::format(R"({{"sceneId": {}, "assetBundlePath": "{}"}})", t, package));
                for (int i = 0; i < 5000 && host.loaded == 0; ++i) {
                    app.Frame(1.0 / 60.0);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60.0);
                Runtime::CurrentScope current(app.GetRuntime());
                if (host.loaded == 1 && GameManager::gameManager) ++loaded[t];
            }
        });
    for (auto& th : threads) th.join();
    std::filesystem::remove_all(dir);
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(loaded[t], ROUNDS) << "thread " << t;
}

}  // namespace
}  // namespace ambient
