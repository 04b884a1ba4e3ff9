#pragma once
#include <span>
#include <vector>

#include "radar/RadarVelocityBlock.h"

namespace ambient {

// Finds the moving patches of a frame: 8-connected cells whose corrected velocity has magnitude at
// least MIN_VELOCITY. Patches of at least MIN_CELLS cells become blocks, and each block's peak
// magnitude is written at its strongest cell into the positive or negative filtered array (both
// cleared first). Its buffers grow with the grid only, so steady frames allocate nothing.
class VelocityBlockLabeller {
public:
    static constexpr float MIN_VELOCITY = 4.0f;
    static constexpr int MIN_CELLS = 4;

    void Label(std::span<const float> velocityCorrected, int width, int height,
               std::vector<RadarVelocityBlock>& blocks, std::span<float> filteredPositive,
               std::span<float> filteredNegative);

private:
    std::vector<int> _labels;
    std::vector<int> _stack;
};

}  // namespace ambient
