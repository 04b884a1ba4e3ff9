#pragma once
#include "maps/RadarArrayMap.h"

namespace ambient {

// The per-column depth the radar owner builds.
class DepthVerticalMap : public RadarArrayMap {
public:
    DepthVerticalMap() : RadarArrayMap(19.0f, true) {}
    DepthVerticalMap(const DepthVerticalMap&) = default;

protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.depthVertical;
    }
};

AMBIENT_DECLARE_TYPE(DepthVerticalMap);

}  // namespace ambient
