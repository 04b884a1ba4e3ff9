#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/AmbientApp.h"
#include "tests/support/RecordingHost.h"

namespace ambient {

class Runtime;

// A built scene package through the host bridge as the device runs it, fed by the radar simulator.
// The caller registers the package's types first; tests link ambient_test_package_host.
class PackageHost {
public:
    static constexpr float DT = 1.0f / 30.0f;

    PackageHost();
    ~PackageHost();
    PackageHost(const PackageHost&) = delete;
    PackageHost& operator=(const PackageHost&) = delete;

    // Loads build/packages/NAME.ambpkg as scene `sceneId` and expects exactly the load's two
    // callbacks. The load's frames move no time, so the scene starts at the same moment however long
    // the load takes on a loaded machine.
    bool Load(const std::string& name, int sceneId);
    // Plays the simulator's `scenario` from its beginning for `seconds` in frames of `dt`, calling
    // `each` after every frame; stops at a fatal failure.
    void Run(const char* scenario, double seconds, const std::function<void()>& each = {}, float dt = DT);
    // Unloads the scene and returns the callbacks that came for it.
    std::vector<std::string> Unload();
    Runtime& GetRuntime() { return app.GetRuntime(); }

    RecordingHost host;
    AmbientApp app{&host};
    // Scene seconds run since the load.
    double t = 0;

private:
    // Frames of `dt` until `count` callbacks have come, within a wall-clock bound.
    void FramesUntilCalls(size_t count, double dt);
};

}  // namespace ambient
