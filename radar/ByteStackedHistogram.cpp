#include "radar/ByteStackedHistogram.h"

#include <cstring>

#include "radar/RangeMean.h"

namespace ambient {

void ByteStackedHistogram::Clear() {
    total = 0;
    coarse.fill(0);
    fine.fill(0);
}

uint8_t ByteStackedHistogram::FloatToByte(float input) const {
    float v = (input - rangeBottom) / (rangeTop - rangeBottom) * 255.0f + 0.5f;
    // Written so that NaN lands on level 0 instead of an undefined conversion.
    if (!(v >= 0.0f)) return 0;
    if (v > 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

float ByteStackedHistogram::ByteToFloat(uint8_t input) const {
    return rangeBottom + static_cast<float>(input) / 255.0f * (rangeTop - rangeBottom);
}

namespace {

using I8 = int32_t __attribute__((vector_size(32)));

// Eight counts a step: the sliding window adds two whole histograms for every cell, and a loop over
// single counts costs a checked build (sanitizers, coverage of every loop test) some hundred times
// what it costs a release build.
template <size_t N, class Op>
void Combine(std::array<int32_t, N>& to, const std::array<int32_t, N>& from, Op op) {
    static_assert(N % 8 == 0);
    for (size_t i = 0; i < N; i += 8) {
        I8 a, b;
        std::memcpy(&a, to.data() + i, sizeof a);
        std::memcpy(&b, from.data() + i, sizeof b);
        op(a, b);
        std::memcpy(to.data() + i, &a, sizeof a);
    }
}

}  // namespace

void ByteStackedHistogram::AddPacked(const ByteStackedHistogram& input, int scale) {
    total += scale * input.total;
    // The window adds and takes whole columns; without SSE4.1 a vector multiply costs several steps.
    const auto combine = [&](auto op) {
        Combine(coarse, input.coarse, op);
        Combine(fine, input.fine, op);
    };
    if (scale == 1)
        combine([](I8& a, const I8& b) { a += b; });
    else if (scale == -1)
        combine([](I8& a, const I8& b) { a -= b; });
    else
        combine([scale](I8& a, const I8& b) { a += b * scale; });
}

float ByteStackedHistogram::ComputeRangeMean(float lowRangeCut, float highRangeCut) const {
    float n = static_cast<float>(total);
    RangeMeanWalk walk(n * lowRangeCut, n * highRangeCut);
    // Levels without counts add nothing to the walk, and whole empty groups of 16 are skipped.
    for (int group = 0; group < 16; ++group) {
        if (coarse[group] == 0) continue;
        for (int level = group * 16; level < group * 16 + 16; ++level) {
            int count = fine[level];
            if (count == 0) continue;
            if (!walk.Add(ByteToFloat(static_cast<uint8_t>(level)), count)) return walk.Result();
        }
    }
    return walk.Result();
}

}  // namespace ambient
