#pragma once
#include <vector>

#include "maps/FilterMap.h"

namespace ambient {

// One value per column: the depth of the nearest reliable presence in it, stabilised over radar frames
// (a column shows after enough hits over a few frames and stays until a longer window runs dry),
// cleaned of single holes and specks, with neighbouring columns of similar depth merged; written down
// every row of the column.
class VerticalDepthMap : public FilterMap {
public:
    struct Frame {
        std::vector<int> hitsPerColumn;
        std::vector<float> avgValuePerColumn;
        std::vector<float> minValuePerColumn;
    };

    // The ring keeps a frame of columns per radar frame: a longer window is a typing error that
    // would take gigabytes, and the ring is cut to this length with a warning.
    static constexpr int MAX_RING_FRAMES = 1 << 12;

    int minFramesToAccumulate = 2;
    int minFramesToRemove = 8;
    int minDataPointsToShow = 4;
    int minDataPointsToRemove = 4;
    float thresholdInValueBeforeMerging = 1.0f;
    std::vector<Frame> frames;
    int currentFrameIndex = 0;

    // The clean-up of one row, in place: fill one-cell holes between hits, drop one-cell specks,
    // then merge each run of neighbours within the threshold of its first value into their mean.
    static void FillHoles(std::span<float> row);
    static void RemoveSpecks(std::span<float> row);
    static void MergeRuns(std::span<float> row, float threshold);

protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;

private:
    int RingLength() const;
    void FitRing(int width);
    void CollectColumnStatistics(MapSource& source, Frame& frame, int width, int height);
    // Hit sum and smallest minimum over the last `count` processed frames of one column.
    void Window(int column, int count, int& hits, float& minimum) const;
};

AMBIENT_DECLARE_TYPE(VerticalDepthMap);

}  // namespace ambient
