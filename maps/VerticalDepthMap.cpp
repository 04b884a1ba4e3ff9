/*
 * Turns a depth grid into one steady depth per column. Each radar frame is reduced to per-column
 * hit counts and minima in a ring of recent frames, and a short and a long window over that ring
 * decide whether a column shows, keeps its previous value or goes blank. The resulting row is then
 * cleaned, merged and copied down the map. ProcessMap must fit the ring and store the current
 * frame before it reads any window, and advance the index last.
 */
#include "maps/VerticalDepthMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldLimits.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VerticalDepthMap, [](auto& t) {
    t.template Base<FilterMap>()
        .Field("minFramesToAccumulate", &VerticalDepthMap::minFramesToAccumulate)
        .Field("minFramesToRemove", &VerticalDepthMap::minFramesToRemove)
        .Field("minDataPointsToShow", &VerticalDepthMap::minDataPointsToShow)
        .Field("minDataPointsToRemove", &VerticalDepthMap::minDataPointsToRemove)
        .Field("thresholdInValueBeforeMerging", &VerticalDepthMap::thresholdInValueBeforeMerging);
});

// One ring serves both windows, so it takes the longer one: 2 and 8 frames give 8 slots.
int VerticalDepthMap::RingLength() const {
    // Window lengths of 0 or less from a scene would leave no ring to index.
    return std::clamp(std::max(minFramesToAccumulate, minFramesToRemove), 1, MAX_RING_FRAMES);
}

void VerticalDepthMap::FitRing(int width) {
    const size_t length = static_cast<size_t>(RingLength());
    const size_t w = static_cast<size_t>(width);
    // The length is at least 1, so front() is reached only on a ring that has a frame.
    if (frames.size() == length && frames.front().hitsPerColumn.size() == w) return;
    // Said when the ring is made, not every frame it is checked.
    LimitCount("VerticalDepthMap", "minFramesToAccumulate", minFramesToAccumulate, 1, MAX_RING_FRAMES);
    LimitCount("VerticalDepthMap", "minFramesToRemove", minFramesToRemove, 1, MAX_RING_FRAMES);
    // A changed window length or width drops the whole history, and columns must gather their hits
    // anew.
    frames.assign(
        length, Frame{std::vector<int>(w, 0), std::vector<float>(w, 0.0f), std::vector<float>(w, MAX_FLOAT)});
    currentFrameIndex = 0;
}

void VerticalDepthMap::CollectColumnStatistics(MapSource& source, Frame& frame, int width, int height) {
    const float maximum = source.GetMaxValue();
    const bool ready = source.IsReady();
    const std::span<const float> map = source.GetMap();
    for (int x = 0; x < width; ++x) {
        int hits = 0;
        float sum = 0.0f, minimum = MAX_FLOAT;
        // A source that is not ready yields a frame without hits. It still takes its place in the
        // ring, so older hits age out.
        for (int y = 0; ready && y < height; ++y) {
            const size_t i = static_cast<size_t>(x + y * width);
            const float v = i < map.size() ? map[i] : 0.0f;
            // Empty cells read 0 and cells beyond the radar's range read the maximum.
            if (v == 0.0f || v == maximum) continue;
            ++hits;
            sum += v;
            minimum = std::min(minimum, v);
        }
        frame.hitsPerColumn[x] = hits;
        frame.avgValuePerColumn[x] = hits > 0 ? sum / static_cast<float>(hits) : 0.0f;
        frame.minValuePerColumn[x] = minimum;
    }
}

// A count of 0 or less reads no frame and leaves 0 hits with the minimum at MAX_FLOAT.
void VerticalDepthMap::Window(int column, int count, int& hits, float& minimum) const {
    const int length = static_cast<int>(frames.size());
    hits = 0;
    minimum = MAX_FLOAT;
    // Right after a reset the ring has fewer real frames than the window asks for; this bound also
    // keeps the index below from going negative.
    const int available = std::min({count, currentFrameIndex + 1, length});
    for (int k = 0; k < available; ++k) {
        // Walks back from the newest frame: with 8 slots and index 9, k = 0, 1, 2 read slots 1, 0
        // and 7.
        const Frame& f = frames[static_cast<size_t>((currentFrameIndex - k) % length)];
        const int h = f.hitsPerColumn[column];
        if (h <= 0) continue;
        hits += h;
        minimum = std::min(minimum, f.minValuePerColumn[column]);
    }
}

void VerticalDepthMap::ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) {
    const int width = source.GetWidth(), height = source.GetHeight();
    FitRing(width);
    Frame& current = frames[static_cast<size_t>(currentFrameIndex % static_cast<int>(frames.size()))];
    CollectColumnStatistics(source, current, width, height);

    const std::span<float> row = dest.first(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        int hits;
        float minimum;
        Window(x, minFramesToAccumulate, hits, minimum);
        // The count must exceed the limit, so with a limit of 4 a column needs 5 hits to show.
        row[x] = hits > minDataPointsToShow ? minimum : 0.0f;
        // The longer window holds a column that would go blank. With the defaults, 3 hits in the
        // last 2 frames are too few to show, but 5 hits over the last 8 keep the previous value.
        if (row[x] == 0.0f && previous[x] != 0.0f) {
            Window(x, minFramesToRemove, hits, minimum);
            if (hits > minDataPointsToRemove) row[x] = previous[x];
        }
    }
    // Holes are filled before specks go: 0 5 0 7 0 becomes 0 5 5 7 0 and survives, while the other
    // order would erase both hits.
    FillHoles(row);
    RemoveSpecks(row);
    MergeRuns(row, thresholdInValueBeforeMerging);
    CopyFirstRowDown(dest, width);
    ++currentFrameIndex;
}

// The left neighbour's value is taken, so 5 0 7 becomes 5 5 7. Wider holes and the two end cells
// stay as they are.
void VerticalDepthMap::FillHoles(std::span<float> row) {
    for (size_t m = 1; m + 1 < row.size(); ++m)
        if (row[m - 1] != 0.0f && row[m] == 0.0f && row[m + 1] != 0.0f) row[m] = row[m - 1];
}

// The end cells are left alone, since they lack a neighbour on one side.
void VerticalDepthMap::RemoveSpecks(std::span<float> row) {
    for (size_t m = 1; m + 1 < row.size(); ++m)
        if (row[m - 1] == 0.0f && row[m] != 0.0f && row[m + 1] == 0.0f) row[m] = 0.0f;
}

void VerticalDepthMap::MergeRuns(std::span<float> row, float threshold) {
    size_t k = 0;
    while (k < row.size()) {
        if (row[k] == 0.0f) {
            ++k;
            continue;
        }
        const float first = row[k];
        float sum = first;
        size_t end = k + 1;
        // Compares with the first value, not the last one, so a slow slope cannot merge into one
        // long run. With threshold 1, the row 2.0 2.6 3.2 becomes 2.3 2.3 3.2.
        while (end < row.size() && row[end] != 0.0f && std::fabs(row[end] - first) <= threshold)
            sum += row[end++];
        const float mean = sum / static_cast<float>(end - k);
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(k),
                  row.begin() + static_cast<std::ptrdiff_t>(end), mean);
        k = end;
    }
}

}  // namespace ambient
