#include "radar/motion/PointToCentroid.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(PointToCentroid, [](auto& t) {
    t.Field("positionMapper", &PointToCentroid::positionMapper)
        .Field("algo", &PointToCentroid::algo)
        .Field("speed", &PointToCentroid::speed);
});

void PointToCentroid::Update() {
    const RadarData* radar = RadarData::radarData.Get();
    if (!radar) return;
    const Vector3 point =
        TrackCenter::ToWorld(positionMapper.Get(), TrackCenter::TrackingPoint(*radar, algo));
    Transform& t = GetTransform();
    const Vector3 own = t.Position();
    const Vector3 toPoint(point.x - own.x, point.y - own.y, 0.0f);
    const Vector3 direction = Vector3::RotateTowards(t.Forward(), toPoint, speed * Time::DeltaTime(), 0.0f);
    t.SetRotation(Quaternion::LookRotation(direction));
}

}  // namespace ambient
