#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/RadarVelocityBlock.h"

namespace ambient {

// Which of the radar owner's four tracking points to follow.
enum class CenteroidAlgorithm {
    Raw = 0,
    SpacialSmooth = 1,
    TemporalSmooth = 2,
    TemporalSpacialSmooth = 3,
};

AMBIENT_ENUM(CenteroidAlgorithm, {"Raw", CenteroidAlgorithm::Raw},
             {"SpacialSmooth", CenteroidAlgorithm::SpacialSmooth},
             {"TemporalSmooth", CenteroidAlgorithm::TemporalSmooth},
             {"TemporalSpacialSmooth", CenteroidAlgorithm::TemporalSpacialSmooth})

// Moves its scene object to the world position of a tracking point, keeping its own z.
class TrackCenter : public Component {
public:
    Handle<RadarDataPositionMapper> positionMapper;
    CenteroidAlgorithm algo = CenteroidAlgorithm::TemporalSpacialSmooth;

    // The radar owner's velocity blocks with their field positions made relative to the tracking point.
    std::vector<RadarVelocityBlock> GetVelocities() const;
    // The same into `out` (cleared first), which keeps its storage between calls.
    void GetVelocities(std::vector<RadarVelocityBlock>& out) const;
    // The tracking point in world space, at the field's z.
    Vector3 GetNewPos() const;

    void Update() override;

    // Normalised; throws std::invalid_argument "Unsupported type" for a value outside the enumeration.
    static Vector2 TrackingPoint(const RadarData& radar, CenteroidAlgorithm algo);
    // Normalised radar coordinates to world through a mapper; the unit square at the origin without one.
    static Vector3 ToWorld(const RadarDataPositionMapper* mapper, Vector2 p);
};

AMBIENT_DECLARE_TYPE(TrackCenter);

}  // namespace ambient
