/*
 * Computes, for each grid cell, the mean of the middle ranks of its window, on values quantised to
 * 256 levels. SpatialRangeMeanFlat quantises the grid and passes it to the exact method where that
 * sorts windows and the levels rise strictly; otherwise SpatialRangeMeanHistogram slides
 * histograms over the grid. Both paths use the current range, and the buffers and level table are
 * kept between calls.
 */
#include "radar/CachedSpatialRangeMean.h"

#include <algorithm>

#include "radar/ExactSpatialRangeMean.h"
#include "radar/RangeMean.h"

namespace ambient {

CachedSpatialRangeMean::CachedSpatialRangeMean()
    : BSHColumns(1, ByteStackedHistogram(0.0f, 255.0f)), BSHCursor(0.0f, 255.0f) {}

void CachedSpatialRangeMean::Clear() {
    BSHCursor.Clear();
    for (auto& column : BSHColumns) column.Clear();
}

// The table is rebuilt only when the range differs from the one it was made for. The initial key
// is an inverted range marked as not rising, so even a match with it gives the right answer.
bool CachedSpatialRangeMean::PrepareLevels() {
    if (_levelsBottom == rangeBottom && _levelsTop == rangeTop) return _levelsRise;
    const ByteStackedHistogram quantiser(rangeBottom, rangeTop);
    _levelsRise = true;
    for (int level = 0; level < 256; ++level) {
        _levels[static_cast<size_t>(level)] = quantiser.ByteToFloat(static_cast<uint8_t>(level));
        // Negated so that a NaN level also counts as not rising. Equal neighbours fail too, as the
        // exact method would merge two levels into one run.
        if (level > 0 && !(_levels[static_cast<size_t>(level)] > _levels[static_cast<size_t>(level - 1)]))
            _levelsRise = false;
    }
    _levelsBottom = rangeBottom;
    _levelsTop = rangeTop;
    return _levelsRise;
}

void CachedSpatialRangeMean::SpatialRangeMeanFlat(std::span<const float> inputArray,
                                                  std::span<float> outputArray, int imageHeight,
                                                  int imageWidth, int xRange, int yRange, float lowCut,
                                                  float highCut) {
    if (imageWidth <= 0 || imageHeight <= 0) return;
    if (!ExactSpatialRangeMean::SortsWindows(imageHeight, imageWidth, xRange, yRange) || !PrepareLevels())
        return SpatialRangeMeanHistogram(inputArray, outputArray, imageHeight, imageWidth, xRange, yRange,
                                         lowCut, highCut);
    const size_t cells = static_cast<size_t>(imageHeight) * static_cast<size_t>(imageWidth);
    if (_quantised.size() != cells) _quantised.resize(cells);
    const ByteStackedHistogram quantiser(rangeBottom, rangeTop);
    // Stores the level's value rather than its number, so the exact method's means need no
    // conversion back.
    for (size_t i = 0; i < cells; ++i) _quantised[i] = _levels[quantiser.FloatToByte(inputArray[i])];
    ExactSpatialRangeMean::SpatialRangeMeanFlat(_quantised, outputArray, imageHeight, imageWidth, xRange,
                                                yRange, lowCut, highCut);
}

// The input and output must not overlap: a row is read again when it leaves the window, after its
// results have been written.
void CachedSpatialRangeMean::SpatialRangeMeanHistogram(std::span<const float> inputArray,
                                                       std::span<float> outputArray, int imageHeight,
                                                       int imageWidth, int xRange, int yRange, float lowCut,
                                                       float highCut) {
    const RangeMeanCuts cuts = RangeMeanCuts::Prepare(lowCut, highCut);
    const int xR = std::max(xRange, 0);
    const int yR = std::max(yRange, 0);
    if (imageWidth <= 0 || imageHeight <= 0) return;

    if (static_cast<int>(BSHColumns.size()) != imageWidth)
        BSHColumns.assign(static_cast<size_t>(imageWidth), ByteStackedHistogram(rangeBottom, rangeTop));
    // Packed histograms are added level by level, so the cursor and the columns must share one
    // range.
    BSHCursor.SetRange(rangeBottom, rangeTop);
    BSHCursor.Clear();
    for (auto& column : BSHColumns) {
        column.SetRange(rangeBottom, rangeTop);
        column.Clear();
    }

    auto at = [&](int x, int y) { return inputArray[static_cast<size_t>(x + y * imageWidth)]; };

    // Loads the rows above the first window's last one, which the loop below adds itself. With yR
    // = 2, rows 0 and 1 go in here and row 2 at y = 0.
    for (int x = 0; x < imageWidth; ++x)
        for (int y = 0; y < std::min(yR, imageHeight); ++y) BSHColumns[x].AddFloat(at(x, y), +1);

    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            if (y + yR < imageHeight) BSHColumns[x].AddFloat(at(x, y + yR), +1);
            // The same value and range give the same level as when the cell was added, so its
            // count cancels exactly. With yR = 2, y = 3 adds row 5 and takes out row 0, leaving
            // rows 1 to 5.
            if (y - yR - 1 >= 0) BSHColumns[x].AddFloat(at(x, y - yR - 1), -1);
        }
        // The columns have moved down a row, so the cursor's sums are stale and start afresh.
        BSHCursor.Clear();
        for (int x = 0; x < std::min(xR, imageWidth); ++x) BSHCursor.AddPacked(BSHColumns[x], +1);
        for (int x = 0; x < imageWidth; ++x) {
            if (x + xR < imageWidth) BSHCursor.AddPacked(BSHColumns[x + xR], +1);
            if (x - xR - 1 >= 0) BSHCursor.AddPacked(BSHColumns[x - xR - 1], -1);
            // At the borders the window holds fewer cells; the cuts are fractions of the cursor's
            // total and shrink with it.
            outputArray[static_cast<size_t>(x + y * imageWidth)] =
                BSHCursor.ComputeRangeMean(cuts.low, cuts.high);
        }
    }
}

}  // namespace ambient
