/*
 * Loads and unloads package scenes as coroutines that run on a LoadingQueueManager. LoadScene
 * checks the path and queues LoadSceneInternal, which first clears the old scene and its packages,
 * then opens the new package and loads its first scene. UnloadCurrentScene queues the clearing
 * step alone. Awake claims the static slot and Start adds the queue, so requests are accepted only
 * after Start. currentAssetBundle carries the open package from one operation to the next.
 */
#include "host/GameManager.h"

#include "engine/scene/ComponentRegistry.h"

#include <fmt/format.h>
#include <stdexcept>

#include "engine/package/Package.h"
#include "engine/package/PackageArchive.h"
#include "engine/package/PackageLoadOperation.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/Runtime.h"
#include "host/AssetBundleUtils.h"
#include "host/DeviceInfoUtils.h"
#include "host/LoadingQueueManager.h"
#include "host/RadarWatchdog.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "host/facade/AmbientDebug.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(GameManager, [](auto&) {});

namespace {
constexpr std::string_view TYPE = "GameManager";

// Throws when there is no current manager, so callers can use the reference without a check.
PackageManager& Packages() {
    PackageManager* packages = PackageManager::Current();
    if (!packages) throw std::logic_error("no package manager");
    return *packages;
}

SceneManager& Scenes() {
    SceneManager* scenes = SceneManager::Current();
    if (!scenes) throw std::logic_error("no scene manager");
    return *scenes;
}
}  // namespace

StaticSlot<GameManager> GameManager::gameManager;
const std::string GameManager::EMPTY_SCENE(SceneManager::EMPTY_SCENE_PATH);

void GameManager::Awake() {
    AmbientDebug::Log(TYPE, __func__, "Awake");
    GetRuntime().DontDestroyOnLoad(&GetSceneObject());
    // The comparison with this keeps the registered instance from being taken for its own
    // duplicate.
    if (gameManager && gameManager.Get() != this) {
        AmbientDebug::Warn(TYPE, __func__, "Dupe GameManager");
        GetRuntime().Destroy(&GetSceneObject());
        // Leaving here keeps the slot on the first instance, not on the one being destroyed.
        return;
    }
    AmbientDebug::Log(TYPE, __func__, "Setting GameManager");
    gameManager = this;
}

void GameManager::OnEnable() {
    AmbientDebug::Log(TYPE, __func__, "OnEnable");
}
void GameManager::OnDisable() {
    AmbientDebug::Log(TYPE, __func__, "OnDisable");
}

void GameManager::Start() {
    AmbientDebug::Log(TYPE, __func__, "Creating GameManager");
    DeviceInfoUtils::PrintGraphicsDeviceInfo();
    // Until this handle is set, LoadScene and UnloadCurrentScene find no queue and only log a
    // warning.
    loadingQueueManager = GetSceneObject().AddComponent<LoadingQueueManager>();
    radarWatchdog = GetSceneObject().AddComponent<RadarWatchdog>();
    // Whatever a previous run left in memory goes, but objects already made from it stay usable.
    for (const std::shared_ptr<Package>& bundle : FindAssetBundleObjects())
        if (bundle && bundle->IsLoaded()) bundle->Unload(false);
    PackageManager& packages = Packages();
    packages.UnloadAllPackages(false);
    packages.ClearCache();
}

void GameManager::LoadScene(int64_t sceneId, const std::string& localFilePath) {
    // Only a package file (or a package's source folder) counts: any other directory or a FIFO would
    // otherwise tear the running scene down before failing, and a NUL would cut the path short.
    if (!PackageArchive::IsPackagePath(localFilePath)) {
        AmbientDebug::Warn(
            TYPE, __func__,
            fmt::format("Failed to load AssetBundle. AssetBundle not found. sceneId {0} path {1}", sceneId,
                        localFilePath));
        // Reported without touching the queue, so the running scene stays and an operation queued
        // earlier is not superseded by a bad path.
        AmbientCallbackInterface::sendOnUnitySceneLoadingFailure(sceneId);
        return;
    }
    LoadingQueueManager* queue = loadingQueueManager.Get();
    if (!queue) {
        AmbientDebug::Warn(TYPE, __func__, "No loading queue yet");
        return;
    }
    // Queuing cancels the operations before it, but one that has already started runs to its end.
    // If A is running and B then C are queued, A finishes, B is dropped when its turn comes, and C
    // runs.
    queue->QueueCoroutine(LoadSceneInternal(sceneId, localFilePath), "LoadSceneInternal");
}

void GameManager::UnloadCurrentScene() {
    LoadingQueueManager* queue = loadingQueueManager.Get();
    if (!queue) {
        AmbientDebug::Warn(TYPE, __func__, "No loading queue yet");
        return;
    }
    queue->QueueCoroutine(UnLoadCurrentSceneAndAssetBundle(true), "UnLoadCurrentSceneAndAssetBundle");
}

std::vector<std::shared_ptr<Package>> GameManager::FindAssetBundleObjects() {
    // A vector of its own with shared pointers, so callers can unload packages while looping over
    // it.
    std::vector<std::shared_ptr<Package>> bundles = Packages().GetAllLoadedPackages();
    AmbientDebug::Log(TYPE, __func__, fmt::format("Found {0} AssetBundle objects", bundles.size()));
    return bundles;
}

Routine GameManager::UnLoadCurrentSceneAndAssetBundle(bool callback) {
    // No scene id is stored with the package, so -1 takes its place in the text.
    AmbientDebug::Log(TYPE, __func__,
                      "Currently loaded " +
                          AssetBundleUtils::BundleToString(-1, currentAssetBundle.get(), "RAM") +
                          ". Loading the empty scene " + EMPTY_SCENE + " in its place.");
    // The empty scene must be in place before anything is unloaded: Unload(true), unlike the
    // Unload(false) in Start, also takes the objects made from the package, which the old scene
    // may still be using.
    auto emptyLoad = Scenes().LoadSceneAsync(EMPTY_SCENE);
    co_await WaitFor(emptyLoad);

    if (currentAssetBundle && currentAssetBundle->IsLoaded()) currentAssetBundle->Unload(true);
    // Gives up this component's share of the package, so a failed load afterwards cannot leave the
    // old one in the field.
    currentAssetBundle.reset();

    // Catches packages that are loaded but were not held in currentAssetBundle.
    for (const std::shared_ptr<Package>& bundle : FindAssetBundleObjects())
        if (bundle && bundle->IsLoaded()) bundle->Unload(true);
    PackageManager& packages = Packages();
    packages.UnloadAllPackages(true);
    packages.ClearCache();

    // False when this runs as the first step of a load; the host would otherwise be told of an
    // unload it did not request.
    if (callback) AmbientCallbackInterface::sendOnUnityUnloadRequestCompleted();
    AmbientDebug::Log(TYPE, __func__, "UnLoadCurrentSceneAndAssetBundle completed");
}

// The path is taken by value because the coroutine runs on after LoadScene has returned, when the
// caller's string may be gone.
Routine GameManager::LoadSceneInternal(int64_t sceneId, std::string localFilePath) {
    AmbientDebug::Log(TYPE, __func__, "LoadSceneInternal - Started");
    // Awaited directly, not queued: a queued operation would wait for the single permit that this
    // one holds until it ends.
    co_await UnLoadCurrentSceneAndAssetBundle(false);

    AmbientDebug::Log(TYPE, __func__, fmt::format("Loading sceneId {0} path '{1}'", sceneId, localFilePath));
    std::shared_ptr<PackageLoadOperation> load = Packages().LoadFromFileAsync(localFilePath);
    co_await WaitFor(load);

    // Assigned before the check, so after a failure the field is null, which matches the empty
    // scene now running.
    currentAssetBundle = load ? load->GetPackage() : nullptr;
    if (!currentAssetBundle) {
        AmbientDebug::Warn(
            TYPE, __func__,
            fmt::format("Failed to load AssetBundle. sceneId {0} path {1}", sceneId, localFilePath));
        AmbientCallbackInterface::sendOnUnitySceneLoadingFailure(sceneId);
        co_return;
    }

    AssetBundleUtils::PrintScenePathInTheBundle(sceneId, currentAssetBundle.get(), localFilePath);
    AssetBundleUtils::PrintObjectsInBundle(sceneId, currentAssetBundle.get());

    const std::vector<std::string> scenePaths = currentAssetBundle->GetAllScenePaths();
    // On this path the package stays open in currentAssetBundle while the empty scene runs; the
    // next load or unload removes it.
    if (scenePaths.empty()) {
        AmbientDebug::Warn(TYPE, __func__,
                           fmt::format("No scenes found in sceneId {0} path {1}", sceneId, localFilePath));
        AmbientCallbackInterface::sendOnUnitySceneLoadingFailure(sceneId);
        co_return;
    }

    // Refers into scenePaths, which lives in the coroutine frame and so stays valid across the
    // await below. Further scenes in the package are not loaded.
    const std::string& scenePath = scenePaths.front();
    AmbientDebug::Log(TYPE, __func__, fmt::format("Loading scene '{0}' from {1}", scenePath, localFilePath));
    auto sceneLoad = Scenes().LoadSceneAsync(scenePath);
    co_await WaitFor(sceneLoad);
    // A scene whose components fail while being created leaves the empty scene running; telling the
    // host it loaded would be false.
    if (sceneLoad->Failed()) {
        AmbientDebug::Warn(TYPE, __func__,
                           fmt::format("Failed to load scene '{0}'. sceneId {1} path {2}: {3}", scenePath,
                                       sceneId, localFilePath, sceneLoad->Error()));
        AmbientCallbackInterface::sendOnUnitySceneLoadingFailure(sceneId);
        co_return;
    }

    // Reached only when package and scene both loaded; each early exit above has already sent the
    // failure for this sceneId.
    AmbientCallbackInterface::sendOnUnitySceneLoadedSuccessfully(sceneId);
    AmbientDebug::Log(TYPE, __func__, "LoadSceneInternal - Completed");
}

}  // namespace ambient
