#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/motion/TrackCenter.h"

namespace ambient {

// Turns its scene object, at most `speed` radians per second, to face a tracking point in its own
// plane.
class PointToCentroid : public Component {
public:
    Handle<RadarDataPositionMapper> positionMapper;
    CenteroidAlgorithm algo = CenteroidAlgorithm::TemporalSpacialSmooth;
    float speed = 10.0f;

    void Update() override;
};

AMBIENT_DECLARE_TYPE(PointToCentroid);

}  // namespace ambient
