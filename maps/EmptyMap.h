#pragma once
#include <vector>

#include "maps/RadarArraySource.h"

namespace ambient {

// An all-zero map as long as the smoothed depth map, for scenes that want a map wired but no presence;
// ready when the smoothed map is.
class EmptyMap : public DepthSpatialSmoothMap {
public:
    std::vector<float> data;

    std::span<const float> GetMap() override;
};

AMBIENT_DECLARE_TYPE(EmptyMap);

}  // namespace ambient
