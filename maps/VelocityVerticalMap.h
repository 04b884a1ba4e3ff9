/*
 * Selects the per-column velocity array of a processed radar frame for RadarArrayMap, as a pointer
 * into that frame rather than a copy.
 */
#pragma once
#include "maps/RadarArrayMap.h"

namespace ambient {

// The per-column velocity the radar owner builds.
class VelocityVerticalMap : public RadarArrayMap {
public:
    VelocityVerticalMap() : RadarArrayMap(19.0f, true) {}
    VelocityVerticalMap(const VelocityVerticalMap&) = default;

protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.velocityVertical;
    }
};

AMBIENT_DECLARE_TYPE(VelocityVerticalMap);

}  // namespace ambient
