#include "host/AmbientApp.h"

#include <atomic>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/Runtime.h"
#include "host/GameManager.h"
#include "host/HostTypes.h"
#include "host/UnityShim.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/RadarTypes.h"

namespace ambient {

namespace {
std::atomic<bool> g_alive{false};

// The facade's host is process-wide; each app puts its own in place while its code runs.
class ScopedHost {
public:
    explicit ScopedHost(IHostConnection* host) : _previous(AmbientCallbackInterface::AttachedHost()) {
        Set(host);
    }
    ~ScopedHost() { Set(_previous); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    static void Set(IHostConnection* host) {
        if (host)
            AmbientCallbackInterface::AttachHost(host);
        else
            AmbientCallbackInterface::DetachHost();
    }
    IHostConnection* _previous;
};
}  // namespace

AmbientApp::Claim::Claim() {
    bool expected = false;
    if (!g_alive.compare_exchange_strong(expected, true))
        throw std::logic_error("another runtime is alive in this process");
}
AmbientApp::Claim::~Claim() {
    g_alive = false;
}

bool AmbientApp::Alive() {
    return g_alive;
}

AmbientApp::AmbientApp(IHostConnection* host) : _host(host) {
    ScopedHost attach(_host);
    RegisterHostTypes();
    RegisterRadarTypes();
    _runtime = std::make_unique<Runtime>();
    _packages = std::make_unique<PackageManager>(*_runtime);
    _scenes = std::make_unique<SceneManager>(*_packages);

    _runtime->CreateObject(std::string(UnityShim::GAME_MANAGER_OBJECT_NAME))->AddComponent<GameManager>();
    _runtime->CreateObject(std::string(UNITY_SHIM_OBJECT_NAME))->AddComponent<UnityShim>();
    // A start-up frame of no duration runs every Start hook, so the loader's queue exists before the
    // first host message can arrive.
    _runtime->Frame(0.0f);
}

AmbientApp::~AmbientApp() {
    ScopedHost attach(_host);
    // Package templates are runtime objects: they go while the runtime stands, the scenes after.
    _packages->UnloadAllPackages(true);
    _runtime.reset();
    _scenes.reset();
    _packages.reset();
}

void AmbientApp::PostMessage(std::string target, std::string method, std::string text) {
    _runtime->PostMessage(std::move(target), std::move(method), std::move(text));
}

void AmbientApp::Frame(double dt) {
    ScopedHost attach(_host);
    Input::BeginFrame();
    _packages->Poll();
    _runtime->Frame(dt);
}

}  // namespace ambient
