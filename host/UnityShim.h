#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/StaticSlot.h"

namespace ambient {

class GameManager;

// The host's fixed entry: takes the "LoadScene" and "UnloadCurrentScene" messages and hands them to
// the scene loader, which it looks up by name on every request.
class UnityShim : public Component {
public:
    static StaticSlot<UnityShim> unityShim;
    static constexpr std::string_view GAME_MANAGER_OBJECT_NAME = "GameObject";

    UnityShim() = default;
    // A malformed SceneData text raises JsonParseError and the request is dropped.
    void LoadScene(std::string_view sceneDataJson);
    void LoadSceneInternal(int64_t sceneId, const std::string& scenePath);
    void UnloadCurrentScene(std::string_view ignore);
    GameManager* ObtainGameManagerComponent();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Event<>::Id _activeSceneChanged = 0;
    Event<>::Id _sceneLoaded = 0;
    Event<>::Id _sceneUnloaded = 0;
};
AMBIENT_DECLARE_TYPE(UnityShim);

}  // namespace ambient
