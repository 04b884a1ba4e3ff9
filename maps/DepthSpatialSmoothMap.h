#pragma once
#include "maps/RawDepthMap.h"

namespace ambient {

// The smoothed depth map of the radar owner (null before its first frame).
class DepthSpatialSmoothMap : public RawDepthMap {
protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return processed.depthSpatialSmoothed;
    }
};

AMBIENT_DECLARE_TYPE(DepthSpatialSmoothMap);

}  // namespace ambient
