#include "radar/ByteStackedHistogram.h"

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

void ByteStackedHistogram::AddPacked(const ByteStackedHistogram& input, int scale) {
    total += scale * input.total;
    for (int i = 0; i < 16; ++i) coarse[i] += scale * input.coarse[i];
    for (int i = 0; i < 256; ++i) fine[i] += scale * input.fine[i];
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
