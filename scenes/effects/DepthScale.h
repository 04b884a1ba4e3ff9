#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

// Shrinks a particle system's particles where the map shows presence at the system's place in the
// field, down to `scaleDown` of their authored size under a full reading.
class DepthScale : public Component {
public:
    AMBIENT_REFLECT(DepthScale);

    Handle<ParticleSystem> LeavesPS;
    Handle<MapSource> map;
    Handle<RadarDataPositionMapper> positionMapper;
    float scaleDown = 0.2f;
    float originalScale = 1;
    Vector2 mapLocation;
    Vector3 rotationDirection;

    // The share of the map's maximum that `value` is: 0 when the maximum is not positive (an empty
    // room's map), so that no 0 / 0 reaches the particles.
    static float Fraction(float value, float maximum);
    // The size factor for a map fraction.
    float ScaleFor(float fraction) const;

    void Start() override;
    void Update() override;
};

}  // namespace ambient
