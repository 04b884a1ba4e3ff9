/*
 * Ties each setting of the butterfly garden to a text key in the type registry; the defaults stay
 * in the struct itself, and no value is checked or converted here.
 */
#include "scenes/butterflies/ButterflySceneSettings.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(ButterflySceneSettings, [](auto& t) {
    using S = ButterflySceneSettings;
    // Each key is spelled exactly like its member. Renaming a member is harmless as long as its
    // string stays; changing the string cuts off data that still uses the old key, and the member
    // then keeps its default. A setting added to the struct needs an entry here too, or the
    // registry does not know it.
    t.Field("ButterflyPrefabOptions", &S::ButterflyPrefabOptions)
        .Field("AnimationWarmup", &S::AnimationWarmup)
        .Field("ButterflyCount", &S::ButterflyCount)
        .Field("ButterflySpawnActivityThreshold", &S::ButterflySpawnActivityThreshold)
        .Field("MinButterflySpawnInterval", &S::MinButterflySpawnInterval)
        .Field("MaxButterflySpawnInterval", &S::MaxButterflySpawnInterval)
        .Field("OverallActivityResponseCurve", &S::OverallActivityResponseCurve)
        .Field("OverallActivityAttackTime", &S::OverallActivityAttackTime)
        .Field("OverallActivityDecayTime", &S::OverallActivityDecayTime)
        .Field("ExtraCountOnTransition", &S::ExtraCountOnTransition)
        .Field("TransitionSpawnIntervalMin", &S::TransitionSpawnIntervalMin)
        .Field("TransitionSpawnIntervalMax", &S::TransitionSpawnIntervalMax)
        .Field("SpawnArcRadius", &S::SpawnArcRadius)
        .Field("SpawnArcHeight", &S::SpawnArcHeight)
        .Field("SpawnArcAngle", &S::SpawnArcAngle)
        .Field("SpawnArcDeadzone", &S::SpawnArcDeadzone)
        .Field("DespawnArcRadius", &S::DespawnArcRadius)
        .Field("DespawnArcHeight", &S::DespawnArcHeight)
        .Field("DespawnArcAngle", &S::DespawnArcAngle)
        .Field("DespawnArcDeadzone", &S::DespawnArcDeadzone)
        .Field("DisturbancePresenceThreshold", &S::DisturbancePresenceThreshold);
});

}  // namespace ambient
