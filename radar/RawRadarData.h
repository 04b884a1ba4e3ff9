#pragma once
#include <cstdint>
#include <vector>

#include "engine/data/Reflect.h"

namespace ambient {

// One recorded frame, in the radar grid layout.
struct RadarFrame {
    std::vector<float> energy;
    std::vector<float> depth;
    std::vector<float> velocity;
};

AMBIENT_DECLARE_TYPE(RadarFrame);

// A recorded radar sequence.
struct RawRadarData {
    std::vector<RadarFrame> frames;
    int32_t elevationBinCount = 0;
    int32_t azimuthBinCount = 0;
    int32_t binSize = 0;
    int32_t frameRate = 0;
};

AMBIENT_DECLARE_TYPE(RawRadarData);

}  // namespace ambient
