#include "radar/ExactSpatialRangeMean.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "host/facade/AmbientDebug.h"
#include "radar/CachedSpatialRangeMean.h"
#include "radar/RangeMean.h"

namespace ambient {

namespace {

constexpr int BLOCK = 8;  // floats per vector block: one AVX register, two SSE / NEON registers
using F8 = float __attribute__((vector_size(32)));
using F4 = float __attribute__((vector_size(16)));
constexpr float INF = std::numeric_limits<float>::infinity();
bool g_portable = false;

// Storage of one block; a plain aligned struct, since a vector attribute does not carry its alignment
// into std::vector's allocator.
struct alignas(32) Block {
    float lanes[BLOCK];
};

struct Comparator {
    uint16_t low;
    uint16_t high;
};

// Work state kept between calls so that steady operation allocates nothing; it is rebuilt only when
// the window or grid size changes.
struct SortScratch {
    int windowSize = -1;
    std::vector<Comparator> network;
    // windowSize slot rows of blockCount blocks: slot k of every cell, side by side
    std::vector<Block> values;
    std::vector<float> padded;  // the input grid with rows of +inf above and below
    std::vector<Block> params;  // the walk's per-cell inputs (WalkParams)
    std::vector<float> pads;    // per column offset: +inf where it falls off the grid, -inf elsewhere
    std::vector<Block> results;
    // What the +inf border of `padded` and `params` were made for; both are kept while it holds.
    struct Shape {
        int width = -1, height = -1, xRange = -1, yRange = -1;
        float low = -1.0f, high = -1.0f;
        bool operator==(const Shape&) const = default;
    } shape;
};

// Batcher's odd-even merge sort for the next power of two, keeping only comparators inside the first
// `size` slots: the slots past them hold +inf, which every dropped comparator would leave in place.
template <class F>
constexpr void ForEachComparator(int size, F&& f) {
    int n = 1;
    while (n < size) n <<= 1;
    for (int p = 1; p < n; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < n; j += 2 * k)
                for (int i = 0; i < std::min(k, n - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < size)
                        f(Comparator{static_cast<uint16_t>(i + j), static_cast<uint16_t>(i + j + k)});
}

void BuildNetwork(int size, std::vector<Comparator>& out) {
    out.clear();
    ForEachComparator(size, [&](Comparator c) { out.push_back(c); });
}

// Each comparator is a min/max over whole slot rows, so every window of the grid sorts at once.
inline F4 Min4(F4 a, F4 b) {
#if defined(__SSE__)
    return __builtin_ia32_minps(a, b);
#else
    return a < b ? a : b;
#endif
}
inline F4 Max4(F4 a, F4 b) {
#if defined(__SSE__)
    return __builtin_ia32_maxps(a, b);
#else
    return a < b ? b : a;
#endif
}

template <class V, class MinMax>
__attribute__((always_inline)) inline void RunComparators(const std::vector<Comparator>& network, V* rows,
                                                          size_t vectorCount, MinMax minMax) {
    for (const Comparator& c : network) {
        V* a = rows + c.low * vectorCount;
        V* b = rows + c.high * vectorCount;
        for (size_t v = 0; v < vectorCount; ++v) minMax(a[v], b[v]);
    }
}

void MinMax4(F4& a, F4& b) {
    const F4 x = a;
    a = Min4(x, b);
    b = Max4(x, b);
}

// Plain vector operations, so that they compile to AVX where they are inlined.
__attribute__((always_inline)) inline void MinMax8(F8& a, F8& b) {
    const F8 x = a, y = b;
    const auto less = x < y;
    a = less ? x : y;
    b = less ? y : x;
}

// The network for the 5 × 5 window, fixed at compile time so that a block's 25 slots stay in registers
// through all its comparators instead of going through memory at each one.
constexpr int WINDOW_25 = 25;
constexpr int Network25Size() {
    int count = 0;
    ForEachComparator(WINDOW_25, [&](Comparator) { ++count; });
    return count;
}
constexpr auto NETWORK_25 = [] {
    std::array<Comparator, Network25Size()> out{};
    int n = 0;
    ForEachComparator(WINDOW_25, [&](Comparator c) { out[n++] = c; });
    return out;
}();

template <class V, class MinMax, size_t... I>
__attribute__((always_inline)) inline void Sort25(V (&v)[WINDOW_25], MinMax minMax,
                                                  std::index_sequence<I...>) {
    (minMax(v[NETWORK_25[I].low], v[NETWORK_25[I].high]), ...);
}

template <class V, class MinMax>
__attribute__((always_inline)) inline void RunNetwork25(V* rows, size_t vectorCount, MinMax minMax) {
    for (size_t b = 0; b < vectorCount; ++b) {
        V v[WINDOW_25];
        for (int k = 0; k < WINDOW_25; ++k) v[k] = rows[k * vectorCount + b];
        Sort25(v, minMax, std::make_index_sequence<NETWORK_25.size()>());
        for (int k = 0; k < WINDOW_25; ++k) rows[k * vectorCount + b] = v[k];
    }
}

// Eight or four floats at any float-aligned address. Copied rather than read through a vector type
// with a lowered alignment: clang ignores that alignment and may emit an aligned load.
__attribute__((always_inline)) inline void LoadUnaligned(const float* p, F8& out) {
    std::memcpy(&out, p, sizeof out);
}
__attribute__((always_inline)) inline void LoadUnaligned(const float* p, F4& out) {
    std::memcpy(&out, p, sizeof out);
}
// Where slot k of the 5 × 5 network reads: the padded grid shifted by its window offset, and the row
// of pads (+inf where the offset column falls off the grid, -inf elsewhere) for its column offset.
struct Gather25 {
    const float* grid;
    int shift[WINDOW_25];
    const float* pad[WINDOW_25];
};

// Gathers each block's 25 slots straight from the padded grid into registers, sorts them and stores
// the sorted slots for the walk.
template <class V, class MinMax>
__attribute__((always_inline)) inline void RunGatherNetwork25(const Gather25& gather, V* rows,
                                                              size_t vectorCount, MinMax minMax) {
    constexpr size_t lanes = sizeof(V) / sizeof(float);
    for (size_t b = 0; b < vectorCount; ++b) {
        V v[WINDOW_25];
        for (int k = 0; k < WINDOW_25; ++k) {
            V x, pad;
            LoadUnaligned(gather.grid + gather.shift[k] + b * lanes, x);
            LoadUnaligned(gather.pad[k] + b * lanes, pad);
            v[k] = pad > x ? pad : x;
        }
        Sort25(v, minMax, std::make_index_sequence<NETWORK_25.size()>());
        for (int k = 0; k < WINDOW_25; ++k) rows[k * vectorCount + b] = v[k];
    }
}

#if defined(__x86_64__)
__attribute__((target("avx"), always_inline)) inline void MinMaxAvx(F8& a, F8& b) {
    const F8 x = a;
    a = __builtin_ia32_minps256(x, b);
    b = __builtin_ia32_maxps256(x, b);
}

template <size_t... I>
__attribute__((target("avx"), always_inline)) inline void Sort25Avx(F8 (&v)[WINDOW_25],
                                                                    std::index_sequence<I...>) {
    (MinMaxAvx(v[NETWORK_25[I].low], v[NETWORK_25[I].high]), ...);
}

__attribute__((target("avx"))) void RunNetwork25Avx(F8* rows, size_t blockCount) {
    for (size_t b = 0; b < blockCount; ++b) {
        F8 v[WINDOW_25];
        for (int k = 0; k < WINDOW_25; ++k) v[k] = rows[k * blockCount + b];
        Sort25Avx(v, std::make_index_sequence<NETWORK_25.size()>());
        for (int k = 0; k < WINDOW_25; ++k) rows[k * blockCount + b] = v[k];
    }
}

__attribute__((target("avx"))) void RunGatherNetwork25Avx(const Gather25& gather, F8* rows,
                                                          size_t blockCount) {
    for (size_t b = 0; b < blockCount; ++b) {
        F8 v[WINDOW_25];
        for (int k = 0; k < WINDOW_25; ++k) {
            F8 x, pad;
            LoadUnaligned(gather.grid + gather.shift[k] + b * BLOCK, x);
            LoadUnaligned(gather.pad[k] + b * BLOCK, pad);
            v[k] = __builtin_ia32_maxps256(pad, x);
        }
        Sort25Avx(v, std::make_index_sequence<NETWORK_25.size()>());
        for (int k = 0; k < WINDOW_25; ++k) rows[k * blockCount + b] = v[k];
    }
}

__attribute__((target("avx"))) void RunNetworkAvx(const std::vector<Comparator>& network, F8* rows,
                                                  size_t blockCount) {
    RunComparators(network, rows, blockCount, MinMax8);
}

bool HasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx && !g_portable;
}
bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && !g_portable;
}
#endif

void RunGatherNetwork25(const Gather25& gather, F8* rows, size_t blockCount) {
#if defined(__x86_64__)
    if (HasAvx()) return RunGatherNetwork25Avx(gather, rows, blockCount);
#endif
    RunGatherNetwork25(gather, reinterpret_cast<F4*>(rows), blockCount * 2, MinMax4);
}

void RunNetwork(const std::vector<Comparator>& network, int windowSize, F8* rows, size_t blockCount) {
#if defined(__x86_64__)
    if (HasAvx()) {
        if (windowSize == WINDOW_25) return RunNetwork25Avx(rows, blockCount);
        return RunNetworkAvx(network, rows, blockCount);
    }
#endif
    if (windowSize == WINDOW_25) return RunNetwork25(reinterpret_cast<F4*>(rows), blockCount * 2, MinMax4);
    RunComparators(network, reinterpret_cast<F4*>(rows), blockCount * 2, MinMax4);
}

// Per-cell inputs of the walk, as five slot rows: lo, hi, first rank read, last rank compared, last
// rank read.
struct WalkParams {
    float* data;
    size_t stride;
    void Set(size_t cell, float lo, float hi, float start, float limit, float stop) {
        data[cell] = lo;
        data[stride + cell] = hi;
        data[2 * stride + cell] = start;
        data[3 * stride + cell] = limit;
        data[4 * stride + cell] = stop;
    }
};

using I8 = int __attribute__((vector_size(32)));

// A statement expression, not a function: returning a vector by value would change with the ABI.
#define AMBIENT_LOAD8(p)           \
    ({                             \
        F8 loaded_;                \
        LoadUnaligned(p, loaded_); \
        loaded_;                   \
    })

// The range mean over each cell's sorted window, for eight cells in step. Only runs of equal values
// that overlap ranks [lo, hi] carry weight. The first of them holds rank floor(lo) and began at or
// below lo, which is all its weight depends on; a run that reaches past hi is the last, however far
// it goes. So each cell reads ranks floor(lo) to floor(hi) + 1 only. Runs outside a cell's range add
// +0, which leaves its sums as a walk over that cell alone would.
__attribute__((always_inline)) inline void WalkBlocks(const float* slots, const WalkParams& params,
                                                      int windowSize, size_t blockCount, float* results) {
    const size_t stride = params.stride;
    const F8 zero = {};
    const F8 one = zero + 1.0f;
    for (size_t b = 0; b < blockCount; ++b) {
        const size_t offset = b * BLOCK;
        const F8 lo = AMBIENT_LOAD8(params.data + offset), hi = AMBIENT_LOAD8(params.data + stride + offset);
        const F8 start = AMBIENT_LOAD8(params.data + 2 * stride + offset),
                 limit = AMBIENT_LOAD8(params.data + 3 * stride + offset);
        const F8 stop = AMBIENT_LOAD8(params.data + 4 * stride + offset);
        float kMin = start[0], kMax = stop[0];
        for (int l = 1; l < BLOCK; ++l) {
            kMin = std::min(kMin, start[l]);
            kMax = std::max(kMax, stop[l]);
        }
        F8 sum = zero, total = zero, before = zero;
        I8 first = start == start, done = start != start;
        for (int k = static_cast<int>(kMin); k <= static_cast<int>(kMax); ++k) {
            const F8 rank = zero + static_cast<float>(k);
            const F8 v = AMBIENT_LOAD8(slots + static_cast<size_t>(k) * stride + offset);
            I8 ends = rank >= limit;
            if (k + 1 < windowSize)
                ends |= AMBIENT_LOAD8(slots + static_cast<size_t>(k + 1) * stride + offset) != v;
            const I8 take = ends & (rank >= start) & (rank <= stop) & ~done;
            const F8 after = rank + one;
            const F8 weight = (after > hi ? hi : after) - (first ? lo : before);
            sum += take ? weight * v : zero;
            total += take ? weight : zero;
            before = take ? after : before;
            first &= ~take;
            done |= take & (after > hi);
        }
        const F8 floor = zero + 0.0001f;
        const F8 result = sum / (total > floor ? total : floor);
        __builtin_memcpy(results + offset, &result, sizeof result);
    }
}

void RunWalkGeneric(const float* slots, const WalkParams& params, int windowSize, size_t blockCount,
                    float* results) {
    WalkBlocks(slots, params, windowSize, blockCount, results);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void RunWalkAvx(const float* slots, const WalkParams& params, int windowSize,
                                                size_t blockCount, float* results) {
    WalkBlocks(slots, params, windowSize, blockCount, results);
}
#endif

void RunWalk(const float* slots, const WalkParams& params, int windowSize, size_t blockCount,
             float* results) {
#if defined(__x86_64__)
    if (HasAvx2()) return RunWalkAvx(slots, params, windowSize, blockCount, results);
#endif
    RunWalkGeneric(slots, params, windowSize, blockCount, results);
}

}  // namespace

void ExactSpatialRangeMean::UsePortableCode(bool portable) {
    g_portable = portable;
}

namespace {

int WindowSize(int imageHeight, int imageWidth, int xRange, int yRange) {
    return std::min(2 * std::max(xRange, 0) + 1, imageWidth) *
           std::min(2 * std::max(yRange, 0) + 1, imageHeight);
}

size_t BlockCount(int imageHeight, int imageWidth) {
    return (static_cast<size_t>(imageHeight) * static_cast<size_t>(imageWidth) + BLOCK - 1) / BLOCK;
}

// Too large a grid to sort: the histogram method over the grid's own range of finite values.
void RankByHistogram(std::span<const float> inputArray, std::span<float> outputArray, int imageHeight,
                     int imageWidth, int xRange, int yRange, float lowCut, float highCut) {
    const size_t cells = static_cast<size_t>(imageHeight) * static_cast<size_t>(imageWidth);
    float lo = INF, hi = -INF;
    for (float v : inputArray.first(cells))
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (!(lo <= hi)) lo = hi = 0.0f;
    thread_local CachedSpatialRangeMean histograms;
    // One value only: level 0 is that value exactly.
    histograms.SetRange(lo, hi > lo ? hi : lo + 1.0f);
    histograms.SpatialRangeMeanHistogram(inputArray, outputArray, imageHeight, imageWidth, xRange, yRange,
                                         lowCut, highCut);
}

// Batcher's count for the next power of two, (p² − p + 4) · 2^(p−2) − 1: at least the pruned network's.
size_t ComparatorBound(int windowSize) {
    size_t p = 0;
    while ((size_t{1} << p) < static_cast<size_t>(windowSize)) ++p;
    if (p < 2) return p;  // one comparator for two slots, none for one
    return (p * p - p + 4) * (size_t{1} << (p - 2)) - 1;
}

}  // namespace

bool ExactSpatialRangeMean::SortsWindows(int imageHeight, int imageWidth, int xRange, int yRange) {
    if (imageWidth <= 0 || imageHeight <= 0) return true;
    const int windowSize = WindowSize(imageHeight, imageWidth, xRange, yRange);
    const size_t blocks = BlockCount(imageHeight, imageWidth);
    if (static_cast<size_t>(windowSize) * blocks * BLOCK > MAX_SORTED_SLOTS) return false;
    return ComparatorBound(windowSize) * blocks <= MAX_SORT_COMPARISONS;
}

void ExactSpatialRangeMean::SpatialRangeMeanFlat(std::span<const float> inputArray,
                                                 std::span<float> outputArray, int imageHeight,
                                                 int imageWidth, int xRange, int yRange, float lowCut,
                                                 float highCut) {
    const RangeMeanCuts cuts = RangeMeanCuts::Prepare(lowCut, highCut);
    const int xR = std::max(xRange, 0);
    const int yR = std::max(yRange, 0);
    if (imageWidth <= 0 || imageHeight <= 0) return;
    if (!SortsWindows(imageHeight, imageWidth, xRange, yRange))
        return RankByHistogram(inputArray, outputArray, imageHeight, imageWidth, xRange, yRange, lowCut,
                               highCut);

    const int windowWidth = std::min(2 * xR + 1, imageWidth);
    const int windowHeight = std::min(2 * yR + 1, imageHeight);
    const int windowSize = windowWidth * windowHeight;
    // When the window fits the grid, slot k (one window offset) is for every cell at once a shifted copy
    // of the grid with yR rows of +inf above and below; the cells whose offset column falls off the
    // left or right edge are then set to +inf.
    const bool shifted = 2 * xR + 1 <= imageWidth && 2 * yR + 1 <= imageHeight;
    const int cells = imageHeight * imageWidth;
    const size_t blockCount = static_cast<size_t>((cells + BLOCK - 1) / BLOCK);
    const size_t stride = blockCount * BLOCK;

    thread_local SortScratch scratch;
    if (scratch.windowSize != windowSize) {
        BuildNetwork(windowSize, scratch.network);
        scratch.windowSize = windowSize;
    }
    const size_t paddedSize = static_cast<size_t>(imageHeight + 2 * yR) * imageWidth + 2 * xR + stride;
    const SortScratch::Shape shape{imageWidth, imageHeight, xR, yR, cuts.low, cuts.high};
    const bool sameShape = scratch.shape == shape;
    scratch.shape = shape;
    if (shifted && scratch.padded.size() < paddedSize) scratch.padded.resize(paddedSize);
    const size_t needed = static_cast<size_t>(windowSize) * blockCount;
    if (scratch.values.size() < needed) scratch.values.resize(needed);
    F8* rows = reinterpret_cast<F8*>(scratch.values.data());
    float* slots = reinterpret_cast<float*>(rows);
    const float* in = inputArray.data();

    if (shifted) {
        // The padded grid starts xR values early so that every shifted copy starts inside it.
        float* grid = scratch.padded.data();
        if (!sameShape) std::fill_n(grid, paddedSize, INF);
        std::copy_n(in, cells, grid + xR + yR * imageWidth);
        if (windowSize == WINDOW_25) {
            const size_t padRows = static_cast<size_t>(2 * xR + 1);
            if (scratch.pads.size() < padRows * stride) scratch.pads.resize(padRows * stride);
            if (!sameShape)
                for (int dx = -xR; dx <= xR; ++dx)
                    for (size_t c = 0; c < stride; ++c) {
                        const int x = static_cast<int>(c % static_cast<size_t>(imageWidth)) + dx;
                        const bool off = c >= static_cast<size_t>(cells) || x < 0 || x >= imageWidth;
                        scratch.pads[static_cast<size_t>(dx + xR) * stride + c] = off ? INF : -INF;
                    }
            Gather25 gather{grid + xR + yR * imageWidth, {}, {}};
            int k = 0;
            for (int dy = -yR; dy <= yR; ++dy)
                for (int dx = -xR; dx <= xR; ++dx, ++k) {
                    gather.shift[k] = dy * imageWidth + dx;
                    gather.pad[k] = scratch.pads.data() + static_cast<size_t>(dx + xR) * stride;
                }
            RunGatherNetwork25(gather, rows, blockCount);
        } else {
            int k = 0;
            for (int dy = -yR; dy <= yR; ++dy)
                for (int dx = -xR; dx <= xR; ++dx, ++k) {
                    float* row = slots + static_cast<size_t>(k) * stride;
                    std::copy_n(grid + xR + (yR + dy) * imageWidth + dx, stride, row);
                    const int x0 = std::max(0, -dx), x1 = std::min(imageWidth, imageWidth - dx);
                    for (int y = 0; y < imageHeight; ++y) {
                        float* out = row + y * imageWidth;
                        for (int x = 0; x < x0; ++x) out[x] = INF;
                        for (int x = x1; x < imageWidth; ++x) out[x] = INF;
                    }
                    for (size_t c = static_cast<size_t>(cells); c < stride; ++c) row[c] = INF;
                }
            RunNetwork(scratch.network, windowSize, rows, blockCount);
        }
    } else {
        // Windows cut by the border end in +inf.
        for (size_t i = 0; i < static_cast<size_t>(windowSize) * stride; ++i) slots[i] = INF;
        for (int y = 0; y < imageHeight; ++y) {
            const int y0 = std::max(y - yR, 0), y1 = std::min(y + yR, imageHeight - 1);
            for (int x = 0; x < imageWidth; ++x) {
                const int x0 = std::max(x - xR, 0), x1 = std::min(x + xR, imageWidth - 1);
                const size_t cell = static_cast<size_t>(x + y * imageWidth);
                size_t k = 0;
                for (int wy = y0; wy <= y1; ++wy)
                    for (int wx = x0; wx <= x1; ++wx) slots[k++ * stride + cell] = in[wx + wy * imageWidth];
            }
        }
        RunNetwork(scratch.network, windowSize, rows, blockCount);
    }

    // Per cell: the rank cuts of its window and the ranks the walk reads.
    const size_t paramSize = 5 * blockCount;
    if (scratch.params.size() < paramSize) scratch.params.resize(paramSize);
    WalkParams params{reinterpret_cast<float*>(scratch.params.data()), stride};
    for (size_t c = 0; c < (sameShape ? 0 : stride); ++c) params.Set(c, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    for (int y = 0; y < (sameShape ? 0 : imageHeight); ++y) {
        const int rowsInWindow = std::min(y + yR, imageHeight - 1) - std::max(y - yR, 0) + 1;
        for (int x = 0; x < imageWidth; ++x) {
            const int count = rowsInWindow * (std::min(x + xR, imageWidth - 1) - std::max(x - xR, 0) + 1);
            const float n = static_cast<float>(count);
            if (n < 0.5f) AmbientDebug::Warn("RadarData", "SpatialRangeMeanFlat", "Bug in spatial code");
            const float lo = cuts.low * n, hi = cuts.high * n;
            const int limit = std::min(static_cast<int>(hi), count - 1);
            const int start = std::min(static_cast<int>(lo), count - 1);
            params.Set(static_cast<size_t>(x + y * imageWidth), lo, hi, static_cast<float>(start),
                       static_cast<float>(limit), static_cast<float>(std::min(limit + 1, count - 1)));
        }
    }
    float* results = reinterpret_cast<float*>(scratch.results.data());
    if (scratch.results.size() < blockCount) {
        scratch.results.resize(blockCount);
        results = reinterpret_cast<float*>(scratch.results.data());
    }
    RunWalk(slots, params, windowSize, blockCount, results);
    std::copy_n(results, cells, outputArray.begin());
}

}  // namespace ambient
