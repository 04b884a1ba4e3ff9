#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Places the radar field as a rectangle in the scene's x-y plane: normalised (0, 0) at the origin,
// (1, 1) at origin + scalePoint. The origin is taken from the object once, before the first frame.
class RadarDataPositionMapper : public Component {
public:
    Vector2 scalePoint{1.0f, 1.0f};
    Vector3 myPosition;
    bool ready = false;

    Vector2 ScalePoint() const { return scalePoint; }
    void ScalePoint(Vector2 value) { scalePoint = value; }

    void Start() override;

    Vector2 TranslateWorldPositionToRadar(Vector3 pos) const;
    Vector3 TranslateRadarToWorldPosition(Vector2 radar) const;
    void UpdateOrigin(Vector3 newPosition) { myPosition = newPosition; }
    bool IsReady() const { return ready; }
};

AMBIENT_DECLARE_TYPE(RadarDataPositionMapper);

}  // namespace ambient
