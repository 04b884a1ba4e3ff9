#pragma once
#include <memory>
#include <string>
#include <string_view>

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

    // Safe from any thread; delivered at the start of the next frame.
    void PostMessage(std::string target, std::string method, std::string text);
    // One frame of dt seconds; input reported since the last frame becomes this frame's.
    void Frame(double dt);

private:
    IHostConnection* _host = nullptr;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<PackageManager> _packages;
    std::unique_ptr<SceneManager> _scenes;
};

}  // namespace ambient
