#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/package/AsyncOperation.h"

namespace ambient {

class PackageManager;
class Runtime;
class Scene;

// A scene load by path. Done once the new scene's objects exist; GetScene() is the new scene.
class SceneLoadOperation final : public AsyncOperation {
public:
    const std::string& Path() const { return _path; }
    Scene* GetScene() const { return _scene; }

private:
    friend class SceneManager;
    explicit SceneLoadOperation(std::string path) : _path(std::move(path)) {}
    void Finish(Scene* scene, std::string error) {
        _scene = scene;
        Complete(std::move(error));
    }
    std::string _path;
    Scene* _scene = nullptr;
};

// Loads scenes by path from the loaded packages, each replacing every loaded scene; only objects
// marked to survive loads stay. The runtime's three scene events are raised: "active scene changed"
// (old, new) as the new scene becomes active, "scene unloaded" for each replaced scene, after its
// components were destroyed with their hooks run, and "scene loaded" once the new scene's objects
// exist. A scene that fails to load leaves an empty scene active and nothing of itself behind.
class SceneManager {
public:
    // The path of the empty scene built into the runtime.
    static constexpr std::string_view EMPTY_SCENE_PATH = "Builtin/Empty";

    explicit SceneManager(PackageManager& packages);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The current runtime's manager, as PackageManager::Current().
    static SceneManager* Current();

    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& path);
    Scene* GetActiveScene() const;

private:
    PackageManager* _packages;
    Runtime* _runtime;
    SceneManager* _previousCurrent = nullptr;
};

}  // namespace ambient
