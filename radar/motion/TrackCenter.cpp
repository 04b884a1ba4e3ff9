#include "radar/motion/TrackCenter.h"

#include <stdexcept>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TrackCenter, [](auto& t) {
    t.Field("positionMapper", &TrackCenter::positionMapper).Field("algo", &TrackCenter::algo);
});

Vector2 TrackCenter::TrackingPoint(const RadarData& radar, CenteroidAlgorithm algo) {
    switch (algo) {
        case CenteroidAlgorithm::Raw:
            return radar.tracking;
        case CenteroidAlgorithm::SpacialSmooth:
            return radar.spacialSmoothTracking;
        case CenteroidAlgorithm::TemporalSmooth:
            return radar.temporalSmoothTracking;
        case CenteroidAlgorithm::TemporalSpacialSmooth:
            return radar.temporalSpacialSmoothTracking;
    }
    throw std::invalid_argument("Unsupported type");
}

Vector3 TrackCenter::ToWorld(const RadarDataPositionMapper* mapper, Vector2 p) {
    if (mapper) return mapper->TranslateRadarToWorldPosition(p);
    return Vector3(p.x, p.y, 0.0f);
}

std::vector<RadarVelocityBlock> TrackCenter::GetVelocities() const {
    std::vector<RadarVelocityBlock> out;
    GetVelocities(out);
    return out;
}

void TrackCenter::GetVelocities(std::vector<RadarVelocityBlock>& out) const {
    out.clear();
    const RadarData* radar = RadarData::radarData.Get();
    if (!radar) return;
    const Vector2 center = TrackingPoint(*radar, algo);
    out.reserve(radar->velocityBlocks.size());
    for (const RadarVelocityBlock& b : radar->velocityBlocks) {
        RadarVelocityBlock copy;
        copy.binFieldVector = b.binFieldVector - center;
        copy.maxVelocity = b.maxVelocity;
        copy.blockSize = b.blockSize;
        out.push_back(copy);
    }
}

Vector3 TrackCenter::GetNewPos() const {
    const RadarData* radar = RadarData::radarData.Get();
    const Vector2 p = radar ? TrackingPoint(*radar, algo) : Vector2();
    return ToWorld(positionMapper.Get(), p);
}

void TrackCenter::Update() {
    if (!RadarData::radarData) return;
    const Vector3 target = GetNewPos();
    Transform& t = GetTransform();
    t.SetPosition(Vector3(target.x, target.y, t.Position().z));
}

}  // namespace ambient
