#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Object.h"

namespace ambient {

class SceneObject;

// How the butterfly garden is populated: how many butterflies, when they may come, and the arcs
// they arrive from and leave along.
struct ButterflySceneSettings {
    std::vector<Handle<SceneObject>> ButterflyPrefabOptions;
    float AnimationWarmup = 1.0f;
    int ButterflyCount = 10;
    float ButterflySpawnActivityThreshold = 0.2f;
    float MinButterflySpawnInterval = 5.0f;
    float MaxButterflySpawnInterval = 10.0f;
    Curve OverallActivityResponseCurve;
    float OverallActivityAttackTime = 0.1f;
    float OverallActivityDecayTime = 5.0f;
    int ExtraCountOnTransition = 8;
    float TransitionSpawnIntervalMin = 0.8f;
    float TransitionSpawnIntervalMax = 1.2f;
    float SpawnArcRadius = 12.0f;
    float SpawnArcHeight = 5.0f;
    float SpawnArcAngle = 180.0f;
    float SpawnArcDeadzone = 90.0f;
    float DespawnArcRadius = 12.0f;
    float DespawnArcHeight = 5.0f;
    float DespawnArcAngle = 180.0f;
    float DespawnArcDeadzone = 90.0f;
    float DisturbancePresenceThreshold = 0.5f;
};

AMBIENT_DECLARE_TYPE(ButterflySceneSettings);

}  // namespace ambient
