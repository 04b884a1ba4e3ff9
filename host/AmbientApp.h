#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostInputQueue.h"

namespace ambient {

class IHostConnection;
class PackageManager;
class Runtime;
class SceneManager;
class SceneObject;

// The runtime as a host sees it: the scene runtime with the package layer wired in and the
// long-lived objects in place ("GameObject" with the scene loader, "UnityShim" with the bridge).
// Component types of the modules above host/ are registered by the caller before construction.
//
// The host it is given receives the callbacks of everything this app runs (its frames, its start-up
// and its shutdown). All of an app's state is its runtime's, so several apps may live side by side in
// one process, each with its own scenes, packages, clock, input and host. Each call into an app makes
// its runtime current on the calling thread for the call.
class AmbientApp {
public:
    static constexpr std::string_view UNITY_SHIM_OBJECT_NAME = "UnityShim";

    explicit AmbientApp(IHostConnection* host = nullptr);
    ~AmbientApp();
    AmbientApp(const AmbientApp&) = delete;
    AmbientApp& operator=(const AmbientApp&) = delete;

    Runtime& GetRuntime() { return *_runtime; }
    // None detaches the host; callbacks are then only logged.
    void SetHost(IHostConnection* host);
    IHostConnection* Host() const { return _host; }
    PackageManager& Packages() { return *_packages; }

    // Safe from any thread; delivered at the start of the next frame, messages and radar frames in the
    // order they were posted. Refused (and not queued) when over the host input limits.
    HostInputQueue::PostResult PostMessage(std::string target, std::string method, std::string text);
    // A radar frame for "UpdateData" of whichever object owns the radar when it is delivered; without
    // an owner it is dropped with a warning (one per stretch without one).
    HostInputQueue::PostResult PostRadarFrame(std::string text);
    // One frame of dt seconds; input reported since the last frame becomes this frame's.
    void Frame(double dt);

private:
    void DeliverHostInput();
    void DeliverRadarFrame(const std::string& frame);

    IHostConnection* _host = nullptr;
    HostInputQueue _input;
    std::vector<HostInputQueue::Entry> _delivering;
    bool _warnedNoRadarOwner = false;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<PackageManager> _packages;
    std::unique_ptr<SceneManager> _scenes;
};

}  // namespace ambient
