#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/StaticSlot.h"

namespace ambient {

class LoadingQueueManager;
class Package;
class RadarWatchdog;

// The scene loader: replaces whatever scene runs by the first scene of a package file, unloads it
// again on request, and reports each outcome to the host. Its operations run one at a time on its
// queue.
class GameManager : public Component {
public:
    static StaticSlot<GameManager> gameManager;
    // Built into the runtime; stands in whenever no package scene runs.
    static const std::string EMPTY_SCENE;

    Handle<LoadingQueueManager> loadingQueueManager;
    Handle<RadarWatchdog> radarWatchdog;
    std::shared_ptr<Package> currentAssetBundle;

    GameManager() = default;
    void LoadScene(int64_t sceneId, const std::string& localFilePath);
    void UnloadCurrentScene();
    std::vector<std::shared_ptr<Package>> FindAssetBundleObjects();

    Routine UnLoadCurrentSceneAndAssetBundle(bool callback);
    Routine LoadSceneInternal(int64_t sceneId, std::string localFilePath);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
AMBIENT_DECLARE_TYPE(GameManager);

}  // namespace ambient
