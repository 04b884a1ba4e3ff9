#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"

namespace ambient {

// A connected patch of moving cells. The radar owner lists them only with its labelling switched on.
struct RadarVelocityBlock {
    int32_t row = 0;
    int32_t col = 0;
    Vector2 binFieldVector;
    float maxVelocity = 0.0f;
    float blockSize = 0.0f;
};

}  // namespace ambient
