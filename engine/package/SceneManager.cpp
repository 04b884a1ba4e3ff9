/*
 * Replaces every loaded scene with one looked up by path in the loaded packages. A load runs from
 * start to end inside LoadSceneAsync: find the description, create and activate the new scene,
 * unload the others, instantiate, raise sceneLoaded. The operation is therefore already finished
 * when the caller receives it, and lookup and instantiation errors travel in it as well as to the
 * log.
 */
#include "engine/package/SceneManager.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/package/Package.h"
#include "engine/package/PackageError.h"
#include "engine/package/PackageManager.h"
#include "engine/scene/CurrentState.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {

// Drops the folders and the last extension: "Levels/Intro.scene" gives "Intro".
std::string SceneName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}
}  // namespace

SceneManager::SceneManager(PackageManager& packages)
    : _packages(&packages), _runtime(&packages.GetRuntime()) {
    // Kept so that the destructor can hand it back to Leave.
    _previousCurrent = RuntimeCurrent<SceneManager>::Enter(*_runtime, this);
}

SceneManager::~SceneManager() {
    RuntimeCurrent<SceneManager>::Leave(*_runtime, this, _previousCurrent);
}

SceneManager* SceneManager::Current() {
    return RuntimeCurrent<SceneManager>::Get();
}

Scene* SceneManager::GetActiveScene() const {
    return _runtime->ActiveScene();
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& path) {
    std::shared_ptr<SceneLoadOperation> op(new SceneLoadOperation(path));
    const bool empty = path == EMPTY_SCENE_PATH;
    Package* package = empty ? nullptr : _packages->FindScenePackage(path);
    const SceneDescription* description = package ? package->Scene(path) : nullptr;
    // An unknown path returns before anything is touched, so the current scenes stay loaded and
    // GetScene() is null.
    if (!empty && !description) {
        const std::string error = "Scene '" + path + "' is in no loaded package";
        Log::Error(error);
        op->Finish(nullptr, error);
        return op;
    }

    Runtime& runtime = *_runtime;
    runtime.LimitWarnings().Forget();
    // Created and activated before the old scenes go, so a scene is active while they unload.
    Scene& fresh = runtime.CreateScene(path, empty ? "Empty" : SceneName(path));
    runtime.SetActiveScene(fresh);
    for (Scene* old : runtime.LoadedScenes())
        if (old != &fresh) runtime.UnloadScene(*old);

    std::string error;
    if (description) {
        try {
            description->Instantiate(runtime, &fresh, *package);
        } catch (const PackageError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = path + ": " + e.what();
        }
    }
    // After a failure sceneLoaded is not raised, yet the operation still carries the now empty
    // scene.
    if (!error.empty()) {
        // Instantiate removed its objects; copies of templates may have been placed at the root.
        for (SceneObject* o : std::vector<SceneObject*>(fresh.RootObjects())) runtime.DestroyImmediate(o);
        Log::Error("Scene load failed: " + error);
        op->Finish(&fresh, error);
        return op;
    }
    if (description) StartupTimeline::Mark("scene created");
    runtime.sceneLoaded.Invoke(&fresh);
    op->Finish(&fresh, {});
    return op;
}

}  // namespace ambient
