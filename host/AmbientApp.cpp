#include "host/AmbientApp.h"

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

AmbientApp::AmbientApp(IHostConnection* host) : _host(host) {
    RegisterHostTypes();
    RegisterRadarTypes();
    _runtime = std::make_unique<Runtime>();
    Runtime::CurrentScope current(*_runtime);
    AmbientCallbackInterface::AttachHost(*_runtime, _host);
    _packages = std::make_unique<PackageManager>(*_runtime);
    _scenes = std::make_unique<SceneManager>(*_packages);

    _runtime->CreateObject(std::string(UnityShim::GAME_MANAGER_OBJECT_NAME))->AddComponent<GameManager>();
    _runtime->CreateObject(std::string(UNITY_SHIM_OBJECT_NAME))->AddComponent<UnityShim>();
    // A start-up frame of no duration runs every Start hook, so the loader's queue exists before the
    // first host message can arrive.
    _runtime->Frame(0.0f);
}

AmbientApp::~AmbientApp() {
    {
        Runtime::CurrentScope current(*_runtime);
        // Package templates are runtime objects: they go while the runtime stands, the scenes after.
        // The managers keep their place in the runtime, so they go before it.
        _packages->UnloadAllPackages(true);
        _scenes.reset();
        _packages.reset();
    }
    _runtime.reset();
}

void AmbientApp::SetHost(IHostConnection* host) {
    _host = host;
    AmbientCallbackInterface::AttachHost(*_runtime, host);
}

void AmbientApp::PostMessage(std::string target, std::string method, std::string text) {
    _runtime->PostMessage(std::move(target), std::move(method), std::move(text));
}

void AmbientApp::Frame(double dt) {
    Runtime::CurrentScope current(*_runtime);
    Input::BeginFrame();
    _packages->Poll();
    _runtime->Frame(dt);
}

}  // namespace ambient
