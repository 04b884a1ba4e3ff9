#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

// Shrinks its object where the map is high and spins it faster the closer it comes to full
// presence, easing back when presence leaves.
class AnimatePerMap : public Component {
public:
    AMBIENT_REFLECT(AnimatePerMap);

    Handle<MapSource> map;
    Handle<RadarDataPositionMapper> positionMapper;
    float scaleDown = 0.2f;
    float scaleSpeed = 1.0f;
    float rotateSpeedMin = 1.0f;
    float rotateSpeedMaxUnfocused = 1.0f;
    float rotateSpeedMaxFocused = 1.0f;
    float rotationDamp = 1.0f;
    float ratioImpactToSpeed = 1.0f;
    Vector2 mapLocation;
    Vector3 originalScale{1, 1, 1};
    float currentRotationSpeed = 0.0f;
    Vector3 rotationDirection;

    void Start() override;
    void Update() override;

private:
    static Vector3 RandomAxis();
};

}  // namespace ambient
