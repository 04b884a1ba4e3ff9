#include "host/AmbientApp.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"

#include "engine/input/Input.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/Runtime.h"
#include "host/GameManager.h"
#include "host/HostTypes.h"
#include "host/UnityShim.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"

namespace ambient {

namespace {
// Input delivered in one frame from which on its memory is given back afterwards.
constexpr std::size_t RELEASE_AFTER_BYTES = 1u << 20;
}  // namespace

AmbientApp::AmbientApp(IHostConnection* host) : _host(host) {
    RegisterHostTypes();
    RegisterRadarTypes();
    _runtime = std::make_unique<Runtime>();
    Runtime::CurrentScope current(*_runtime);
    AmbientCallbackInterface::AttachHost(*_runtime, _host);
    _packages = std::make_unique<PackageManager>(*_runtime);
    _scenes = std::make_unique<SceneManager>(*_packages);
    _runtime->SetMessagePump([this] { DeliverHostInput(); });

    _runtime->CreateObject(std::string(UnityShim::GAME_MANAGER_OBJECT_NAME))->AddComponent<GameManager>();
    _runtime->CreateObject(std::string(UNITY_SHIM_OBJECT_NAME))->AddComponent<UnityShim>();
    // A start-up frame of no duration runs every Start hook, so the loader's queue exists before the
    // first host message can arrive.
    _runtime->Frame(0.0f);
}

AmbientApp::~AmbientApp() {
    _runtime->SetMessagePump({});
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

HostInputQueue::PostResult AmbientApp::PostMessage(std::string target, std::string method, std::string text) {
    return _input.Post({std::move(target), std::move(method), std::move(text), false});
}

HostInputQueue::PostResult AmbientApp::PostRadarFrame(std::string text) {
    return _input.Post({{}, {}, std::move(text), true});
}

void AmbientApp::DeliverHostInput() {
    const std::size_t bytes = _input.TakeAll(_delivering);
    for (const HostInputQueue::Entry& e : _delivering) {
        if (e.radarFrame)
            DeliverRadarFrame(e.text);
        else
            _runtime->DeliverMessage(e.target, e.method, e.text);
    }
    _delivering.clear();
    // A burst of large input leaves its high-water mark behind in the delivery list, the frame thread's
    // JSON parser and the allocator; a TV runs for days, so it is given back.
    if (bytes >= RELEASE_AFTER_BYTES) {
        _delivering = {};
        _delivering.shrink_to_fit();
        JsonMapper::ForThread().ReleaseMemory();
#ifdef __GLIBC__
        ::malloc_trim(0);
#endif
    }
}

void AmbientApp::DeliverRadarFrame(const std::string& frame) {
    RadarData* owner = RadarData::radarData.Get();
    if (!owner) {
        if (!_warnedNoRadarOwner) Log::Warning("Radar frames dropped: no radar owner in the scene");
        _warnedNoRadarOwner = true;
        return;
    }
    _warnedNoRadarOwner = false;
    try {
        owner->UpdateData(frame);
    } catch (...) {
        _runtime->ReportException(owner, "UpdateData", std::current_exception());
    }
}

void AmbientApp::Frame(double dt) {
    Runtime::CurrentScope current(*_runtime);
    Input::BeginFrame();
    _packages->Poll();
    _runtime->Frame(dt);
}

}  // namespace ambient
