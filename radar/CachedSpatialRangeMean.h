#pragma once
#include <span>
#include <vector>

#include "radar/ByteStackedHistogram.h"

namespace ambient {

// The fast spatial range mean: values quantised to 256 levels, one histogram per image column sliding
// down the rows and a cursor histogram sliding along each row, so a cell costs the same for any window.
class CachedSpatialRangeMean {
public:
    std::vector<ByteStackedHistogram> BSHColumns;
    ByteStackedHistogram BSHCursor;
    float rangeBottom = 0.0f;
    float rangeTop = 255.0f;

    CachedSpatialRangeMean();

    void SetRange(float low, float high) {
        rangeBottom = low;
        rangeTop = high;
    }
    void Clear();

    void SpatialRangeMeanFlat(std::span<const float> inputArray, std::span<float> outputArray,
                              int imageHeight, int imageWidth, int xRange, int yRange, float lowCut,
                              float highCut);
};

}  // namespace ambient
