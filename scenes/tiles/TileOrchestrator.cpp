/*
 * Condenses one row of the presence map and the radar's tracked point into a few values for the
 * whole scene. Update first settles presence, which may launch a wave, then derives the column
 * maximum, the shadow amount and the velocity, and finally advances the wave front. The previous
 * frame's point, LastCenteroid, links the frames: until it exists there is no presence, wave or
 * velocity. While the map is missing or not ready, all these values hold still.
 */
#include "scenes/tiles/TileOrchestrator.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TileOrchestrator, [](auto& t) {
    using O = TileOrchestrator;
    t.Field("radarDataPositionMapper", &O::radarDataPositionMapper)
        .Field("presenceMap", &O::presenceMap)
        .Field("velocityMap", &O::velocityMap)
        .Field("motionMonitor", &O::motionMonitor)
        .Field("timeDelayBetweenWaveEffect", &O::timeDelayBetweenWaveEffect)
        .Field("waveTravelSpeed", &O::waveTravelSpeed)
        .Field("ShadowMinDistance", &O::ShadowMinDistance)
        .Field("ShadowMaxDistance", &O::ShadowMaxDistance)
        .Field("ShadowAmountSmoothing", &O::ShadowAmountSmoothing)
        .Field("shadowOffset", &O::shadowOffset)
        .Field("shadowExpandDuration", &O::shadowExpandDuration)
        .Field("ReactionMinDistance", &O::ReactionMinDistance)
        .Field("ReactionMaxDistance", &O::ReactionMaxDistance)
        .Field("ReactionMaxDistanceToPeak", &O::ReactionMaxDistanceToPeak)
        .Field("VelocityThreshold", &O::VelocityThreshold)
        .Field("StateTimeBufferForChange", &O::StateTimeBufferForChange)
        .Field("flipSpeed", &O::flipSpeed)
        .Field("interactionWarmup", &O::interactionWarmup)
        .Field("ambientPresenceThreshold", &O::ambientPresenceThreshold);
});

StaticSlot<TileOrchestrator> TileOrchestrator::Instance;

void TileOrchestrator::OnEnable() {
    Instance = this;
}

void TileOrchestrator::OnDisable() {
    // Only the registered instance empties the slot, so disabling an older one does not remove
    // another that has taken its place.
    if (Instance.RawPointer() == this) Instance.Reset();
}

void TileOrchestrator::Update() {
    MapSource* map = presenceMap.Get();
    if (!map || !map->IsReady()) return;
    const float now = static_cast<float>(Time::Now());
    const int width = map->GetWidth();
    const float mapMax = map->GetMaxValue();

    foundPresence = false;
    if (LastCenteroid && Time::Now() >= interactionWarmup)
        for (int i = 0; i < width; ++i)
            if (map->ReadValue(i, 0) >= ambientPresenceThreshold) {
                foundPresence = true;
                // Tested before the time is renewed below, so it measures the gap since presence
                // was last seen. A viewer who stays renews the time each frame and starts no
                // further wave; by default one must be gone for over 10 seconds.
                if (now - TimeSinceLastPresence > timeDelayBetweenWaveEffect) StartWaveEffect(*map);
                TimeSinceLastPresence = now;
                break;
            }
    presentMapColumnMax = 0.0f;
    for (int i = 0; i < width; ++i) presentMapColumnMax = std::max(presentMapColumnMax, map->ReadValue(i, 0));

    // The map's maximum stands for "nothing in range" here, so those cells are left out of the mean.
    float sum = 0.0f;
    int count = 0;
    for (int i = 0; i < width; ++i) {
        const float v = map->ReadValue(i, 0);
        if (v != 0.0f && v != mapMax) {
            sum += v;
            ++count;
        }
    }
    const float avg = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    float target = 0.0f;
    // Nearer means stronger: with the default distances 3 and 8, a mean of 4 gives (4 - 8) / (3 -
    // 8) = 0.8. Equal distances would divide by zero and leave the target at 0.
    if (0.0f < avg && avg < mapMax && ShadowMinDistance != ShadowMaxDistance)
        target = Mathf::Clamp01((avg - ShadowMaxDistance) / (ShadowMinDistance - ShadowMaxDistance));
    // Closes a share of the remaining gap in proportion to frame time, roughly a tenth per second
    // at the default smoothing.
    ShadowAmount += ShadowAmountSmoothing * (target - ShadowAmount) * Time::DeltaTime();

    const RadarData* radar = RadarData::radarData.Get();
    const Vector2 c = radar ? radar->temporalSpacialSmoothTracking : Vector2();
    if (foundPresence && ShadowAmount != 0.0f && LastCenteroid)
        PresenceVelocity = Vector3(LastCenteroid->x - c.x, LastCenteroid->y - c.y, 0.0f);
    else
        PresenceVelocity = Vector3();
    // Stored even without presence, so the next difference spans a single processed frame.
    LastCenteroid = c;

    // Growth has no upper stop; onWaveEffect ends the wave by its range, and the next start sets
    // the size back to 0.
    waveEffectSize += Time::DeltaTime() * waveTravelSpeed;
}

void TileOrchestrator::StartWaveEffect(MapSource& map) {
    if (!LastCenteroid) return;
    const int width = map.GetWidth();
    const float mapMax = map.GetMaxValue();
    for (int i = 0; i < width; ++i) {
        const float v = map.ReadValue(i, 0);
        // Cells at zero or at the map's maximum count as no reading, so if nothing else is found
        // the current wave carries on unchanged.
        if (v == 0.0f || v == mapMax) continue;
        // The leftmost column with a reading picks the side: in a map 100 wide, column 30 starts
        // the wave at 0 and column 70 at 1920.
        waveEffectStartLocationX = i < width / 2 ? 0.0f : 1920.0f;
        waveEffectSize = 0.0f;
        return;
    }
}

}  // namespace ambient
