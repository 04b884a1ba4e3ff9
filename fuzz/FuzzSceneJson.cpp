// A package's scene JSON (scenes, templates, records, controllers, the manifest) through the scene
// loader: the entries ("name\0content\0...", as fuzz_package_entries takes them) are packed, loaded
// as scene 1 through the host bridge of a runtime that knows every module's components, and run for
// a few frames with a radar frame. The load must be answered exactly once, success or failure, and
// the scene's hooks (created, first frame, per frame) run on whatever the loader accepted.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "fuzz/PackEntries.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"

namespace {

std::string g_scratch;

class Answers final : public ambient::IHostConnection {
public:
    int loads = 0;
    void Call(std::string_view method, std::string_view) override {
        if (method == "onUnitySceneLoadedSuccessfully" || method == "onUnitySceneLoadingFailure") ++loads;
    }
};

constexpr std::string_view FRAME =
    R"({"azimuthBinCount": 2, "elevationBinCount": 2, "binSize": 0.1, "energy": [0.5, 0, 0, 1], )"
    R"("depth": [4, 0, 0, 8], "velocity": [32, 0, 0, 40]})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambient::Log::SetStderrEnabled(false);
    ambient::RegisterAllModules();
    g_scratch = "/tmp/ambient-fuzz-scene-" + std::to_string(::getpid()) + ".ambpkg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ambient;
    const std::vector<std::uint8_t> bytes = fuzz::PackEntries({reinterpret_cast<const char*>(data), size});
    if (bytes.empty()) return 0;
    {
        std::FILE* f = std::fopen(g_scratch.c_str(), "wb");
        if (!f) std::abort();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Answers host;
    {
        AmbientApp app(&host);
        app.PostMessage("UnityShim", "LoadScene",
                        fmt::format(R"({{"sceneId": 1, "assetBundlePath": "{}"}})", g_scratch));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (host.loads == 0 && std::chrono::steady_clock::now() < deadline) {
            app.Frame(1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (host.loads == 0) {
            std::fprintf(stderr, "scene json fault: the load was never answered\n");
            std::abort();
        }
        for (int i = 0; i < 20; ++i) {
            if (i % 3 == 0) app.PostRadarFrame(std::string(FRAME));
            app.Frame(1.0 / 30.0);
        }
    }
    if (host.loads != 1) {
        std::fprintf(stderr, "scene json fault: %d answers to one load\n", host.loads);
        std::abort();
    }
    return 0;
}
