/*
 * Spawns and retires koi for a caller that asks for one fish at a time. Retired normal fish go to
 * an inactive pool and are reused before a prefab is copied, and one hero fish fills the last
 * place up to MaxFishCount. The count and lists change at once, while a routine per fish plays the
 * fade and dive over time. _activeCoroutines holds at most one routine per fish, so a new spawn or
 * despawn stops the earlier one first.
 */
#include "scenes/koi/FishSpawner.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/FishAnimator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FishSpawner, [](auto& t) {
    using F = FishSpawner;
    t.Field("_normalFishPrefabs", &F::_normalFishPrefabs)
        .Field("_heroFishPrefab", &F::_heroFishPrefab)
        .Field("_fishParent", &F::_fishParent)
        .Field("_spawnDiveDuration", &F::_spawnDiveDuration)
        .Field("_spawnFadeDuration", &F::_spawnFadeDuration)
        .Field("_despawnDiveDuration", &F::_despawnDiveDuration)
        .Field("_despawnFadeDuration", &F::_despawnFadeDuration);
});

void FishSpawner::SetPrefabs(std::vector<Handle<SceneObject>> normal, SceneObject* hero,
                             SceneObject* parent) {
    _normalFishPrefabs = std::move(normal);
    _heroFishPrefab = hero;
    _fishParent = parent;
}

// Shuffles the prefabs by swapping each slot with one drawn from itself or a later slot, so
// SpawnFish cycles through them in random order.
void FishSpawner::Awake() {
    const int count = static_cast<int>(_normalFishPrefabs.size());
    for (int i = 0; i < count; ++i)
        std::swap(_normalFishPrefabs[static_cast<size_t>(i)],
                  _normalFishPrefabs[static_cast<size_t>(Random::Range(i, count))]);
}

SceneObject* FishSpawner::Create(const SceneObject& fishTemplate) {
    SceneObject* fish = GetRuntime().Instantiate(fishTemplate, _fishParent.Get());
    fish->SetName(fishTemplate.Name());
    return fish;
}

SceneObject* FishSpawner::SpawnFish() {
    SceneObject* fish = nullptr;
    // With MaxFishCount 6, the hero comes when five fish are active. It is copied once and then
    // reused.
    if (_activeFishCount + 1 == MaxFishCount && !_heroFishIsActive && _heroFishPrefab) {
        if (!_heroFish) _heroFish = Create(*_heroFishPrefab);
        fish = _heroFish.Get();
        _heroFishIsActive = true;
    } else {
        if (!_inactiveNormalFish.empty()) {
            const int i = Random::Range(0, static_cast<int>(_inactiveNormalFish.size()));
            fish = _inactiveNormalFish[static_cast<size_t>(i)].Get();
            _inactiveNormalFish.erase(_inactiveNormalFish.begin() + i);
        }
        // Also reached when a pooled handle turns out empty, so a lost fish is replaced by a new
        // copy. The index cycles through the prefabs: with 4 of them and 5 active normal fish it
        // is 1.
        if (!fish) {
            if (_normalFishPrefabs.empty()) return nullptr;
            const size_t index = _activeNormalFish.size() % _normalFishPrefabs.size();
            const SceneObject* prefab = _normalFishPrefabs[index].Get();
            if (!prefab) return nullptr;
            fish = Create(*prefab);
        }
        _activeNormalFish.emplace_back(fish);
    }
    fish->SetActive(true);
    // A fish taken back while still disappearing would otherwise be deactivated by its old
    // routine.
    StopRecorded(fish);
    Record(fish, StartRoutine(AppearRoutine(Handle<SceneObject>(fish))));
    ++_activeFishCount;
    return fish;
}

// The hero leaves first, otherwise a random normal fish. onDespawned runs only when the
// disappearing finishes, so not if the fish is spawned again before that or is destroyed.
SceneObject* FishSpawner::DespawnFish(DespawnAction onDespawned) {
    if (_activeFishCount <= 0) {
        Log::Error("No fish to despawn.");
        return nullptr;
    }
    SceneObject* fish = nullptr;
    if (_heroFishIsActive) {
        fish = _heroFish.Get();
        _heroFishIsActive = false;
    } else if (!_activeNormalFish.empty()) {
        const int i = Random::Range(0, static_cast<int>(_activeNormalFish.size()));
        Handle<SceneObject> chosen = _activeNormalFish[static_cast<size_t>(i)];
        _activeNormalFish.erase(_activeNormalFish.begin() + i);
        _inactiveNormalFish.push_back(chosen);
        fish = chosen.Get();
    }
    // The count falls even if the handle is empty, since the fish has left the active ones either
    // way.
    --_activeFishCount;
    if (!fish) return nullptr;
    StopRecorded(fish);
    Record(fish, StartRoutine(DisappearRoutine(Handle<SceneObject>(fish), std::move(onDespawned))));
    return fish;
}

SceneObject* FishSpawner::GetRandomActiveFish() const {
    if (_activeFishCount == 0) return nullptr;
    const int normal = static_cast<int>(_activeNormalFish.size());
    // The index just past the normal fish stands for the hero: with 5 normal fish and the hero the
    // draw is 0 to 5.
    const int i = Random::Range(0, normal + (_heroFishIsActive ? 1 : 0));
    return i < normal ? _activeNormalFish[static_cast<size_t>(i)].Get() : _heroFish.Get();
}

void FishSpawner::StopRecorded(SceneObject* fish) {
    for (auto it = _activeCoroutines.begin(); it != _activeCoroutines.end(); ++it)
        if (it->first == fish) {
            StopRoutine(it->second);
            _activeCoroutines.erase(it);
            return;
        }
}

void FishSpawner::Record(SceneObject* fish, RoutineHandle routine) {
    // A routine that finished within StartRoutine has already called DropRecord; recording it now
    // would leave a stale entry.
    if (routine.IsRunning()) _activeCoroutines.emplace_back(fish, std::move(routine));
}

// Called by a routine on itself as it ends, so the entry is erased without stopping anything.
void FishSpawner::DropRecord(SceneObject* fish) {
    for (auto it = _activeCoroutines.begin(); it != _activeCoroutines.end(); ++it)
        if (it->first == fish) {
            _activeCoroutines.erase(it);
            return;
        }
}

Routine FishSpawner::AppearRoutine(Handle<SceneObject> fish) {
    if (FishAnimator* animator = fish ? fish->GetComponentInChildren<FishAnimator>(true) : nullptr)
        animator->Fade(1.0f, _spawnFadeDuration);
    co_await WaitSeconds(_spawnFadeDuration);
    if (FishAnimator* animator = fish ? fish->GetComponentInChildren<FishAnimator>(true) : nullptr)
        animator->ChangeDepth(0.0f, _spawnDiveDuration);
    co_await WaitSeconds(_spawnDiveDuration);
    DropRecord(fish.RawPointer());
}

// Reverses the order of appearing: the fish first sinks to depth 1 and then fades out.
Routine FishSpawner::DisappearRoutine(Handle<SceneObject> fish, DespawnAction onDespawned) {
    if (FishAnimator* animator = fish ? fish->GetComponentInChildren<FishAnimator>(true) : nullptr)
        animator->ChangeDepth(1.0f, _despawnDiveDuration);
    co_await WaitSeconds(_despawnDiveDuration);
    if (FishAnimator* animator = fish ? fish->GetComponentInChildren<FishAnimator>(true) : nullptr)
        animator->Fade(0.0f, _despawnFadeDuration);
    co_await WaitSeconds(_despawnFadeDuration);
    if (SceneObject* f = fish.Get()) {
        f->SetActive(false);
        if (onDespawned) onDespawned(f);
    }
    DropRecord(fish.RawPointer());
}

}  // namespace ambient
