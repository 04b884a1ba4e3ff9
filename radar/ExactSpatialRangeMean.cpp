#include "radar/ExactSpatialRangeMean.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "host/facade/AmbientDebug.h"
#include "radar/RangeMean.h"

namespace ambient {

namespace {

using F4 = float __attribute__((vector_size(16)));
constexpr int LANES = 4;

inline F4 Min(F4 a, F4 b) {
#if defined(__SSE__)
    return __builtin_ia32_minps(a, b);
#else
    return a < b ? a : b;
#endif
}
inline F4 Max(F4 a, F4 b) {
#if defined(__SSE__)
    return __builtin_ia32_maxps(a, b);
#else
    return a < b ? b : a;
#endif
}

struct Comparator {
    uint16_t low;
    uint16_t high;
};

// Work state kept between calls so that steady operation allocates nothing; it is rebuilt only when
// the window or grid size changes.
struct SortScratch {
    int windowSize = -1;
    std::vector<Comparator> network;
    std::vector<F4> values;  // windowSize rows of vectorCount vectors: slot k of every cell, side by side
};

// Batcher's odd-even merge sort for the next power of two, keeping only comparators inside the first
// `size` slots: the slots past them hold +inf, which every dropped comparator would leave in place.
void BuildNetwork(int size, std::vector<Comparator>& out) {
    out.clear();
    int n = 1;
    while (n < size) n <<= 1;
    for (int p = 1; p < n; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < n; j += 2 * k)
                for (int i = 0; i < std::min(k, n - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < size)
                        out.push_back({static_cast<uint16_t>(i + j), static_cast<uint16_t>(i + j + k)});
}

}  // namespace

void ExactSpatialRangeMean::SpatialRangeMeanFlat(std::span<const float> inputArray,
                                                 std::span<float> outputArray, int imageHeight,
                                                 int imageWidth, int xRange, int yRange, float lowCut,
                                                 float highCut) {
    const RangeMeanCuts cuts = RangeMeanCuts::Prepare(lowCut, highCut);
    const int xR = std::max(xRange, 0);
    const int yR = std::max(yRange, 0);
    if (imageWidth <= 0 || imageHeight <= 0) return;

    const int windowWidth = std::min(2 * xR + 1, imageWidth);
    const int windowHeight = std::min(2 * yR + 1, imageHeight);
    const int windowSize = windowWidth * windowHeight;
    const int cells = imageWidth * imageHeight;
    const int vectorCount = (cells + LANES - 1) / LANES;

    thread_local SortScratch scratch;
    if (scratch.windowSize != windowSize) {
        BuildNetwork(windowSize, scratch.network);
        scratch.windowSize = windowSize;
    }
    const size_t needed = static_cast<size_t>(windowSize) * static_cast<size_t>(vectorCount);
    if (scratch.values.size() < needed) scratch.values.resize(needed);

    F4* rows = scratch.values.data();
    float* slots = reinterpret_cast<float*>(rows);
    const size_t stride = static_cast<size_t>(vectorCount) * LANES;
    constexpr float INF = std::numeric_limits<float>::infinity();

    // Gather: slot k of cell c at slots[k * stride + c]; windows cut by the border end in +inf.
    if (2 * xR + 1 <= imageWidth && 2 * yR + 1 <= imageHeight) {
        // Slot k is one window offset for every cell, so each slot row is a shifted copy of the input.
        int k = 0;
        for (int dy = -yR; dy <= yR; ++dy)
            for (int dx = -xR; dx <= xR; ++dx, ++k) {
                float* row = slots + static_cast<size_t>(k) * stride;
                std::fill(row + cells, row + stride, INF);
                for (int y = 0; y < imageHeight; ++y) {
                    float* out = row + y * imageWidth;
                    const int sy = y + dy;
                    if (sy < 0 || sy >= imageHeight) {
                        std::fill_n(out, imageWidth, INF);
                        continue;
                    }
                    const int x0 = std::max(0, -dx), x1 = std::min(imageWidth, imageWidth - dx);
                    std::fill(out, out + x0, INF);
                    std::copy(inputArray.begin() + (sy * imageWidth + x0 + dx),
                              inputArray.begin() + (sy * imageWidth + x1 + dx), out + x0);
                    std::fill(out + x1, out + imageWidth, INF);
                }
            }
    } else {
        for (int k = 0; k < windowSize; ++k) std::fill_n(slots + k * stride, stride, INF);
        for (int y = 0; y < imageHeight; ++y) {
            const int y0 = std::max(y - yR, 0), y1 = std::min(y + yR, imageHeight - 1);
            for (int x = 0; x < imageWidth; ++x) {
                const int x0 = std::max(x - xR, 0), x1 = std::min(x + xR, imageWidth - 1);
                const size_t cell = static_cast<size_t>(x + y * imageWidth);
                size_t k = 0;
                for (int wy = y0; wy <= y1; ++wy)
                    for (int wx = x0; wx <= x1; ++wx)
                        slots[k++ * stride + cell] = inputArray[wx + wy * imageWidth];
            }
        }
    }

    for (const Comparator& c : scratch.network) {
        F4* a = rows + static_cast<size_t>(c.low) * vectorCount;
        F4* b = rows + static_cast<size_t>(c.high) * vectorCount;
        for (int v = 0; v < vectorCount; ++v) {
            const F4 x = a[v], y = b[v];
            a[v] = Min(x, y);
            b[v] = Max(x, y);
        }
    }

    for (int y = 0; y < imageHeight; ++y) {
        const int rowsInWindow = std::min(y + yR, imageHeight - 1) - std::max(y - yR, 0) + 1;
        for (int x = 0; x < imageWidth; ++x) {
            const int count = rowsInWindow * (std::min(x + xR, imageWidth - 1) - std::max(x - xR, 0) + 1);
            const size_t cell = static_cast<size_t>(x + y * imageWidth);
            const float n = static_cast<float>(count);
            if (n < 0.5f) AmbientDebug::Warn("RadarData", "SpatialRangeMeanFlat", "Bug in spatial code");
            auto value = [&](int k) { return slots[static_cast<size_t>(k) * stride + cell]; };

            const float lo = cuts.low * n, hi = cuts.high * n;
            // Only runs of equal values that overlap ranks [lo, hi] carry weight. The first of them holds
            // rank floor(lo) and began at or below lo, which is all its weight depends on, so the walk
            // starts there instead of at the lowest value.
            int k = std::min(static_cast<int>(lo), count - 1);
            float sum = 0.0f, total = 0.0f;
            bool first = true;
            float before = 0.0f;
            while (k < count) {
                const float v = value(k);
                int end = k + 1;
                while (end < count && value(end) == v) ++end;
                const float after = static_cast<float>(end);
                float weight;
                bool last = false;
                if (first) {
                    last = after > hi;
                    weight = last ? hi - lo : after - lo;
                } else if (after > hi) {
                    weight = hi - before;
                    last = true;
                } else {
                    weight = after - before;
                }
                sum += weight * v;
                total += weight;
                if (last) break;
                first = false;
                before = after;
                k = end;
            }
            outputArray[cell] = sum / std::max(total, 0.0001f);
        }
    }
}

}  // namespace ambient
