/*
 * Host messages arrive through the two methods registered by name, are logged, and go on to the
 * GameManager found by object name. Loading parses the JSON into a SceneData and calls the manager
 * directly; unloading puts the manager's coroutine on its loading queue. The first instance to
 * awake claims the static slot and survives scene changes, while a later one destroys its own
 * object. While enabled, the component also logs scene changes through three runtime events.
 */
#include "host/UnityShim.h"

#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/Runtime.h"
#include "host/GameManager.h"
#include "host/LoadingQueueManager.h"
#include "host/SceneData.h"
#include "host/facade/AmbientDebug.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(UnityShim, [](auto& t) {
    t.Method("LoadScene", &UnityShim::LoadScene).Method("UnloadCurrentScene", &UnityShim::UnloadCurrentScene);
});

namespace {
constexpr std::string_view TYPE = "UnityShim";

// A null scene is logged as an empty path.
std::string PathOf(const Scene* scene) {
    return scene ? scene->Path() : std::string();
}
}  // namespace

StaticSlot<UnityShim> UnityShim::unityShim;

void UnityShim::Awake() {
    AmbientDebug::Log(TYPE, __func__, "Awake");
    GetRuntime().DontDestroyOnLoad(&GetSceneObject());
    // An empty slot, or one already holding this instance, passes; only a different instance in
    // the slot makes this one the duplicate.
    if (unityShim && unityShim.Get() != this) {
        AmbientDebug::Warn(TYPE, __func__, "Dupe UnityShim");
        GetRuntime().Destroy(&GetSceneObject());
        // Leaves before the assignment below, so the slot keeps pointing to the first instance.
        return;
    }
    AmbientDebug::Log(TYPE, __func__, "Setting UnityShim");
    unityShim = this;
}

void UnityShim::OnEnable() {
    AmbientDebug::Log(TYPE, __func__, "OnEnable");
    Runtime& runtime = GetRuntime();
    // The handlers capture nothing, so they hold no pointer to this component. The returned ids
    // are kept because OnDisable needs them to remove the handlers.
    _activeSceneChanged = runtime.activeSceneChanged.Add([](Scene* from, Scene* to) {
        AmbientDebug::Log(TYPE, "OnActiveSceneChanged",
                          "From '" + PathOf(from) + "' -> To '" + PathOf(to) + "'");
    });
    _sceneLoaded = runtime.sceneLoaded.Add(
        [](Scene* scene) { AmbientDebug::Log(TYPE, "OnSceneLoaded", "'" + PathOf(scene) + "'"); });
    _sceneUnloaded = runtime.sceneUnloaded.Add(
        [](Scene* scene) { AmbientDebug::Log(TYPE, "OnSceneUnloaded", "'" + PathOf(scene) + "'"); });
}

void UnityShim::OnDisable() {
    AmbientDebug::Log(TYPE, __func__, "OnDisable");
    Runtime& runtime = GetRuntime();
    // Without these removals, each disable and enable cycle would add another set of handlers and
    // repeat every log line.
    runtime.activeSceneChanged.Remove(_activeSceneChanged);
    runtime.sceneLoaded.Remove(_sceneLoaded);
    runtime.sceneUnloaded.Remove(_sceneUnloaded);
    _activeSceneChanged = _sceneLoaded = _sceneUnloaded = 0;
}

void UnityShim::Start() {
    Log::Info("Start");
}

void UnityShim::LoadScene(std::string_view sceneDataJson) {
    AmbientDebug::Log(TYPE, __func__, "LoadScene " + std::string(sceneDataJson));
    SceneData sceneData;
    FromJsonOverwrite(sceneDataJson, sceneData);
    LoadSceneInternal(sceneData.sceneId, sceneData.assetBundlePath);
}

void UnityShim::LoadSceneInternal(int64_t sceneId, const std::string& scenePath) {
    GameManager* gameManager = ObtainGameManagerComponent();
    // Null means either that the object was not found, which has already logged its own warning,
    // or that it lacks the component.
    if (!gameManager) {
        AmbientDebug::Warn(TYPE, __func__, "Unable to locate game manager component");
        return;
    }
    gameManager->LoadScene(sceneId, scenePath);
}

void UnityShim::UnloadCurrentScene(std::string_view) {
    const Scene* active = GetRuntime().ActiveScene();
    AmbientDebug::Log(TYPE, __func__, "UnloadScene " + (active ? active->Name() : std::string()));
    GameManager* gameManager = ObtainGameManagerComponent();
    if (!gameManager) {
        AmbientDebug::Warn(TYPE, __func__, "Unable to locate game manager component");
        return;
    }
    LoadingQueueManager* queue = gameManager->loadingQueueManager.Get();
    if (!queue) {
        // The loader makes its queue before the first frame; the host cannot reach it earlier.
        AmbientDebug::Warn(TYPE, __func__, "Unable to locate game manager component");
        return;
    }
    // Handed to the loader's queue under a name rather than started here.
    queue->QueueCoroutine(gameManager->UnLoadCurrentSceneAndAssetBundle(true),
                          "UnLoadCurrentSceneAndAssetBundle");
}

GameManager* UnityShim::ObtainGameManagerComponent() {
    // Nothing is cached between calls, so no pointer can go stale when the object is replaced.
    SceneObject* object = GetRuntime().Find(GAME_MANAGER_OBJECT_NAME);
    if (!object) {
        AmbientDebug::Warn(TYPE, __func__, "Unable to locate game manager object");
        return nullptr;
    }
    return object->GetComponent<GameManager>();
}

}  // namespace ambient
