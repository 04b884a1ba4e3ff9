#include "radar/RadarDataPositionMapper.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RadarDataPositionMapper,
                           [](auto& t) { t.Field("scalePoint", &RadarDataPositionMapper::scalePoint); });

void RadarDataPositionMapper::Start() {
    myPosition = GetTransform().Position();
    ready = true;
}

Vector2 RadarDataPositionMapper::TranslateWorldPositionToRadar(Vector3 pos) const {
    return Vector2((pos.x - myPosition.x) / scalePoint.x, (pos.y - myPosition.y) / scalePoint.y);
}

Vector3 RadarDataPositionMapper::TranslateRadarToWorldPosition(Vector2 radar) const {
    return Vector3(myPosition.x + scalePoint.x * radar.x, myPosition.y + scalePoint.y * radar.y,
                   myPosition.z);
}

}  // namespace ambient
