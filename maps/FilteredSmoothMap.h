#pragma once
#include <array>
#include <vector>

#include "maps/RadarArraySource.h"

namespace ambient {

// The smoothed depth map blurred once more by a 5 × 5 kernel. Neighbours outside the grid are left out
// without renormalising, so edge cells come out darker. Recomputed on every read, because the smoothed
// map moves on every fixed step, not only with new frames.
class FilteredSmoothMap : public DepthSpatialSmoothMap {
public:
    static const std::array<float, 25> blurKernel5;

    int columnSize = 12;
    int rowSize = 12;

    std::span<const float> GetMap() override;

private:
    std::vector<float> _blurred;
};

AMBIENT_DECLARE_TYPE(FilteredSmoothMap);

}  // namespace ambient
