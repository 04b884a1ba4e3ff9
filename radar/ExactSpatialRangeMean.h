#pragma once
#include <cstddef>
#include <span>

namespace ambient {

// The exact spatial range mean: every window's values ranked without quantisation. Windows are sorted
// all at once by one comparator network applied across cells (each comparator a vector min/max over the
// grid), which gives the same ranks as a sorted map per cell without allocating per cell.
//
// Sorting keeps every window's values side by side, window size × cells of them. Above MAX_SORTED_SLOTS
// (4 MB of floats; any window over a 12 × 12 grid is far below it) the grids are ranked by the
// histogram method instead, quantised to 256 levels of the grid's own value range, so that a large grid
// costs milliseconds and a few hundred kilobytes rather than seconds and hundreds of megabytes.
// The same holds above MAX_SORT_COMPARISONS (comparators × vector blocks, the sort's time): a wide
// window over a few hundred cells fits the slots yet would cost every fixed step tens of times what
// the largest window over a 12 × 12 grid does.
class ExactSpatialRangeMean {
public:
    static constexpr std::size_t MAX_SORTED_SLOTS = std::size_t(1) << 20;
    static constexpr std::size_t MAX_SORT_COMPARISONS = std::size_t(1) << 17;

    static void SpatialRangeMeanFlat(std::span<const float> inputArray, std::span<float> outputArray,
                                     int imageHeight, int imageWidth, int xRange, int yRange, float lowCut,
                                     float highCut);

    // Whether SpatialRangeMeanFlat sorts the windows of this grid (otherwise it quantises).
    static bool SortsWindows(int imageHeight, int imageWidth, int xRange, int yRange);

    // Runs the portable vector code (what an ARM television runs) even where AVX is available.
    static void UsePortableCode(bool portable);
};

}  // namespace ambient
