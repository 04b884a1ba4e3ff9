#pragma once
#include "maps/RadarArrayMap.h"

namespace ambient {

// The velocity of the radar owner with the offset taken out.
class VelocityCorrectedMap : public RadarArrayMap {
public:
    VelocityCorrectedMap() : RadarArrayMap(255.0f, false) {}
    VelocityCorrectedMap(const VelocityCorrectedMap&) = default;

protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.velocityCorrected;
    }
};

AMBIENT_DECLARE_TYPE(VelocityCorrectedMap);

}  // namespace ambient
