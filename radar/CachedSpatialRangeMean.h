#pragma once
#include <array>
#include <span>
#include <vector>

#include "radar/ByteStackedHistogram.h"

namespace ambient {

// The fast spatial range mean: values quantised to 256 levels, one histogram per image column sliding
// down the rows and a cursor histogram sliding along each row, so a cell costs the same for any window.
//
// Where the exact method sorts the grid's windows (any window over a radar-sized grid), the same
// result is cheaper that way: the grid quantised to its level values and ranked by the exact method
// gives the histograms' result bit for bit, since both walk the same distinct levels in ascending
// order with the same counts. The histograms serve the rest, and ranges whose levels do not rise
// strictly (an empty or inverted range).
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
    // The sliding histograms themselves, whatever the grid.
    void SpatialRangeMeanHistogram(std::span<const float> inputArray, std::span<float> outputArray,
                                   int imageHeight, int imageWidth, int xRange, int yRange, float lowCut,
                                   float highCut);

private:
    // The level values of the current range; false when they do not rise strictly.
    bool PrepareLevels();

    std::array<float, 256> _levels{};
    float _levelsBottom = 0.0f, _levelsTop = -1.0f;
    bool _levelsRise = false;
    std::vector<float> _quantised;
};

}  // namespace ambient
