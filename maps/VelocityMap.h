#pragma once
#include "maps/RadarArrayMap.h"

namespace ambient {

// The raw velocity of the radar owner (offset 32).
class VelocityMap : public RadarArrayMap {
public:
    VelocityMap() : RadarArrayMap(255.0f, false) {}
    VelocityMap(const VelocityMap&) = default;

protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.velocity;
    }
};

AMBIENT_DECLARE_TYPE(VelocityMap);

}  // namespace ambient
