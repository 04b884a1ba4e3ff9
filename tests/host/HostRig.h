/*
 * Runs a whole app inside a test, with a host that records callbacks instead of acting on them and
 * packages written to a temporary folder. A test writes a package, posts a request, and steps
 * frames until the answer shows up in the host's list. Posting alone changes nothing; requests are
 * handled while frames run. The helpers at the end build the exact strings the recording host
 * stores, so expected and received calls can be compared as text.
 */
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/JsonMapper.h"
#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageManager.h"
#include "engine/scene/Runtime.h"
#include "host/AmbientApp.h"
#include "host/GameManager.h"
#include "host/SceneData.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "tests/support/LogCapture.h"

namespace ambient::testing {

// Records every callback as METHOD("ARG"); can be told to fail one method the way a host might.
class RecordingHost : public IHostConnection {
public:
    std::vector<std::string> calls;
    std::string failOn;

    // The call is stored before the throw, so a test can wait for a callback that fails. An empty
    // failOn lets every call succeed.
    void Call(std::string_view method, std::string_view text) override {
        calls.push_back(fmt::format("{}(\"{}\")", method, text));
        if (!failOn.empty() && method == failOn) throw std::runtime_error("host failed");
    }
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// Package with the given scenes, each scene a list of (object name, component types).
inline Entries PackageEntries(const std::string& name, const std::vector<std::string>& sceneObjects,
                              bool radar = false) {
    Entries e;
    std::string scenes;
    for (size_t i = 0; i < sceneObjects.size(); ++i) {
        const std::string path = fmt::format("scenes/S{}.json", i);
        // Builds the quoted, comma-separated list for the manifest: two scenes give
        // "scenes/S0.json","scenes/S1.json". No scenes leave it empty, and the manifest then holds
        // an empty array.
        scenes += (i ? ",\"" : "\"") + path + "\"";
        // With radar set, each scene's object carries a RadarData component.
        const std::string components = radar ? R"(, "components": [{"type": "RadarData"}])" : "";
        e.push_back(
            {path, fmt::format(R"({{"objects": [{{"name": "{}"{}}}]}})", sceneObjects[i], components)});
    }
    e.push_back({"manifest.json", fmt::format(R"({{"name": "{}", "scenes": [{}]}})", name, scenes)});
    return e;
}

// A fresh app with a recording host, the log captured, and package files in a private folder.
class HostRig : public ::testing::Test {
public:
    // Members are destroyed in reverse order, so the app goes first, while the host it points to
    // and the log still exist.
    LogCapture log;
    RecordingHost host;
    std::filesystem::path dir;
    std::unique_ptr<AmbientApp> app;

    void SetUp() override {
        // The test name and process id keep tests that run in parallel processes out of each
        // other's folders.
        dir =
            std::filesystem::temp_directory_path() /
            fmt::format("ambient-host-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                        static_cast<long>(::getpid()));
        // Process ids are reused, so a folder left by an interrupted run could bear the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app = std::make_unique<AmbientApp>(&host);
    }
    void TearDown() override {
        // The app is destroyed before its package files are deleted.
        app.reset();
        std::filesystem::remove_all(dir);
    }

    std::string Write(const std::string& file, const Entries& entries) {
        PackageBuilder b;
        for (auto& [n, t] : entries) b.AddText(n, t);
        const auto path = dir / file;
        b.Write(path);
        return path.string();
    }
    // Writes the bytes unchanged, for files that are not valid packages.
    std::string WriteBytes(const std::string& file, const std::string& bytes) {
        const auto path = dir / file;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path.string();
    }
    // A package named after its file, one scene holding one object of that name.
    std::string Simple(const std::string& name, bool radar = false) {
        // Simple("hello") gives hello.ambpkg with the object helloRoot. Using a name again writes
        // to the same path.
        return Write(name + ".ambpkg", PackageEntries(name, {name + "Root"}, radar));
    }

    // Goes through the same JSON message a host would send, so parsing is tested too.
    void Load(long long id, const std::string& path) {
        app->PostMessage("UnityShim", "LoadScene", ToJson(SceneData{id, path}));
    }
    void Unload(std::string text = "") {
        app->PostMessage("UnityShim", "UnloadCurrentScene", std::move(text));
    }

    void Frame() { app->Frame(1.0f / 60.0f); }
    // Frames until the condition holds; package loads finish on a worker thread, so this waits.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0) {
        // The limit is real time, while each frame advances the app by 1/60 s. A frame runs before
        // each check, so even a condition that already holds costs one frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frame();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool RunUntilCalls(size_t count) {
        // Waits for at least this many calls since the list was last cleared; more may have
        // arrived by then.
        return RunUntil([&] { return host.calls.size() >= count; });
    }
    // Runs a little longer to show that nothing else arrives.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    size_t Count(std::string_view text) const { return log.Count(text); }
    std::string ActiveScenePath() const {
        // Without an active scene the path is empty.
        Scene* s = app->GetRuntime().ActiveScene();
        return s ? s->Path() : std::string();
    }
    bool Exists(std::string_view objectName) const { return app->GetRuntime().Find(objectName) != nullptr; }
};

// The id appears as quoted decimal text: 7 gives onUnitySceneLoadedSuccessfully("7").
inline std::string Loaded(long long id) {
    return fmt::format("onUnitySceneLoadedSuccessfully(\"{}\")", id);
}
inline std::string Failed(long long id) {
    return fmt::format("onUnitySceneLoadingFailure(\"{}\")", id);
}
// These three callbacks carry no text, hence the empty quotes.
inline const std::string UNLOADED = "onUnityUnloadRequestCompleted(\"\")";
inline const std::string RADAR_STARTED = "onRadarEnabledSceneStarted(\"\")";
inline const std::string RADAR_DESTROYED = "onRadarEnabledSceneDestroyed(\"\")";

}  // namespace ambient::testing
