#pragma once
#include <cstdint>
#include <vector>

#include "engine/data/Reflect.h"

namespace ambient {

// One radar frame as the host sends it. The radar owner keeps one and parses every frame onto it, so a
// key missing from a frame keeps what the previous frame set.
struct RadarSource {
    std::vector<float> energy;
    std::vector<float> depth;
    std::vector<float> velocity;
    int32_t elevationBinCount = 0;
    int32_t azimuthBinCount = 0;
    float binSize = 0.0f;
};

AMBIENT_DECLARE_TYPE(RadarSource);

}  // namespace ambient
