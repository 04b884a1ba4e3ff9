#pragma once
#include <limits>
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticSlot.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/motion/RadarMotionMonitor.h"

namespace ambient {

// The rainbow walls' scene-wide reading of the room: whether anyone is present, the presence
// maximum, a sideways velocity, a smoothed shadow amount and a wave front that crosses the screen
// when a viewer arrives. The tiles read its public fields every frame.
class TileOrchestrator : public Component {
public:
    static StaticSlot<TileOrchestrator> Instance;

    Handle<RadarDataPositionMapper> radarDataPositionMapper;
    Handle<MapSource> presenceMap;
    Handle<MapSource> velocityMap;
    Handle<RadarMotionMonitor> motionMonitor;

    float timeDelayBetweenWaveEffect = 10.0f;
    float waveTravelSpeed = 2.0f;
    float ShadowMinDistance = 3.0f;
    float ShadowMaxDistance = 8.0f;
    float ShadowAmountSmoothing = 0.1f;
    Vector3 shadowOffset{0.0f, -0.016f, 1.38f};
    float shadowExpandDuration = 0.7f;
    float ReactionMinDistance = 1.0f;
    float ReactionMaxDistance = 8.0f;
    float ReactionMaxDistanceToPeak = 1.0f;
    float VelocityThreshold = 6.0f;
    float StateTimeBufferForChange = 2.0f;
    float flipSpeed = 1.0f;
    float interactionWarmup = 3.0f;
    float ambientPresenceThreshold = 0.01f;

    // ---- run-time state, written only here ----
    bool foundPresence = false;
    float TimeSinceLastPresence = -1000.0f;  // the time of the last frame with presence
    float waveEffectStartLocationX = std::numeric_limits<float>::lowest();
    float waveEffectSize = 0.0f;
    Vector3 PresenceVelocity;
    std::optional<Vector2> LastCenteroid;
    float ShadowAmount = 0.0f;
    float presentMapColumnMax = 0.0f;

    bool Presence() const { return foundPresence; }
    float getPresentMapColumnMax() const { return presentMapColumnMax; }
    bool onWaveEffect() const { return 10.0f < waveEffectSize && waveEffectSize <= 1920.0f; }
    // Where the wave front is now, in world x: it travels from its start toward the other side.
    float WaveFront() const {
        return waveEffectStartLocationX > 960.0f ? waveEffectStartLocationX - waveEffectSize
                                                 : waveEffectStartLocationX + waveEffectSize;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    AMBIENT_REFLECT(TileOrchestrator);

private:
    void StartWaveEffect(MapSource& map);
};

}  // namespace ambient
