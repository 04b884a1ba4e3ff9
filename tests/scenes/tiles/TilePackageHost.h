#pragma once
#include <functional>
#include <string>

#include "host/AmbientApp.h"
#include "tests/host/HostRig.h"

namespace ambient::tilestest {

// A tile wall package through the host bridge as the device runs it, fed by the radar simulator.
class TilePackageHost {
public:
    static constexpr float DT = 1.0f / 30.0f;

    // Loads build/packages/NAME.ambpkg as scene `sceneId` and expects its two callbacks.
    TilePackageHost(const std::string& name, int sceneId);
    ~TilePackageHost();
    TilePackageHost(const TilePackageHost&) = delete;
    TilePackageHost& operator=(const TilePackageHost&) = delete;

    // Runs the scenario for `seconds` in frames of `dt`, calling `each` after every frame.
    void Run(const char* scenario, double seconds, const std::function<void()>& each = {}, float dt = DT);
    Runtime& GetRuntime() { return app.GetRuntime(); }

    ambient::testing::RecordingHost host;
    AmbientApp app{&host};
    double t = 0;
};

}  // namespace ambient::tilestest
