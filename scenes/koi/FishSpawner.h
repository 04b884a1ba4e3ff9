/*
 * Keeps the koi in a pool and counts how many are out. Normal fish sit in two lists, active and
 * inactive, while the hero has a handle and a flag of its own. Appearing and disappearing run as
 * routines, whose handles are recorded per fish so that a running one can be stopped.
 */
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

// Owns the koi: recycles them, plays their appear and disappear animations, and gives the last place
// to the hero fish.
class FishSpawner : public Component {
public:
    using DespawnAction = std::function<void(SceneObject*)>;

    FishSpawner() = default;
    SceneObject* SpawnFish();
    // The default action is empty, and calling an empty std::function throws
    // std::bad_function_call, so it has to be tested before the call.
    SceneObject* DespawnFish(DespawnAction onDespawned = {});
    SceneObject* GetRandomActiveFish() const;

    int ActiveFishCount() const { return _activeFishCount; }
    int MaxFishCount = 0;

    bool HeroIsActive() const { return _heroFishIsActive; }
    SceneObject* HeroFish() const { return _heroFish.Get(); }
    const std::vector<Handle<SceneObject>>& ActiveNormalFish() const { return _activeNormalFish; }
    const std::vector<Handle<SceneObject>>& InactiveNormalFish() const { return _inactiveNormalFish; }
    const std::vector<Handle<SceneObject>>& NormalFishPrefabs() const { return _normalFishPrefabs; }
    // For scenes built in code and for tests.
    void SetPrefabs(std::vector<Handle<SceneObject>> normal, SceneObject* hero, SceneObject* parent);

    void Awake() override;

    AMBIENT_REFLECT(FishSpawner);

private:
    SceneObject* Create(const SceneObject& fishTemplate);
    void StopRecorded(SceneObject* fish);
    void Record(SceneObject* fish, RoutineHandle routine);
    void DropRecord(SceneObject* fish);
    Routine AppearRoutine(Handle<SceneObject> fish);
    // Takes the action by value because the routine can run on after DespawnFish has returned,
    // when a reference to its argument would dangle.
    Routine DisappearRoutine(Handle<SceneObject> fish, DespawnAction onDespawned);

    std::vector<Handle<SceneObject>> _normalFishPrefabs;
    Handle<SceneObject> _heroFishPrefab;
    Handle<SceneObject> _fishParent;
    float _spawnDiveDuration = 2.0f;
    float _spawnFadeDuration = 1.0f;
    float _despawnDiveDuration = 2.0f;
    float _despawnFadeDuration = 1.0f;

    std::vector<Handle<SceneObject>> _activeNormalFish;
    std::vector<Handle<SceneObject>> _inactiveNormalFish;
    // The key is a bare address: an entry left behind after its fish is destroyed could match a
    // new object at the same address.
    std::vector<std::pair<const SceneObject*, RoutineHandle>> _activeCoroutines;
    Handle<SceneObject> _heroFish;
    bool _heroFishIsActive = false;
    int _activeFishCount = 0;
};

}  // namespace ambient
