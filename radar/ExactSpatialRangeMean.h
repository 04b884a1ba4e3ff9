#pragma once
#include <span>

namespace ambient {

// The exact spatial range mean: every window's values ranked without quantisation. Windows are sorted
// all at once by one comparator network applied across cells (each comparator a vector min/max over the
// grid), which gives the same ranks as a sorted map per cell without allocating per cell.
class ExactSpatialRangeMean {
public:
    static void SpatialRangeMeanFlat(std::span<const float> inputArray, std::span<float> outputArray,
                                     int imageHeight, int imageWidth, int xRange, int yRange, float lowCut,
                                     float highCut);

    // Runs the portable vector code (what an ARM television runs) even where AVX is available.
    static void UsePortableCode(bool portable);
};

}  // namespace ambient
