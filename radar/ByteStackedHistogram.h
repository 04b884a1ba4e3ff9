#pragma once
#include <array>
#include <cstdint>

namespace ambient {

// Counts of values quantised to one byte over [rangeBottom, rangeTop]. Counts carry a signed scale so
// that column histograms can be added to and taken from a sliding window.
class ByteStackedHistogram {
public:
    int32_t total = 0;
    std::array<int32_t, 16> coarse{};
    std::array<int32_t, 256> fine{};
    float rangeBottom = 0.0f;
    float rangeTop = 255.0f;

    ByteStackedHistogram() = default;
    ByteStackedHistogram(float low, float high) : rangeBottom(low), rangeTop(high) {}

    void SetRange(float low, float high) {
        rangeBottom = low;
        rangeTop = high;
    }
    void Clear();

    uint8_t FloatToByte(float input) const;
    float ByteToFloat(uint8_t input) const;

    void AddSingle(uint8_t index, int scale) {
        total += scale;
        coarse[index >> 4] += scale;
        fine[index] += scale;
    }
    void AddFloat(float index, int scale) { AddSingle(FloatToByte(index), scale); }
    void InsertFloat(float x) { AddFloat(x, +1); }
    void RemoveFloat(float x) { AddFloat(x, -1); }

    void AddPacked(const ByteStackedHistogram& input, int scale);
    void InsertPacked(const ByteStackedHistogram& h) { AddPacked(h, +1); }
    void RemovePacked(const ByteStackedHistogram& h) { AddPacked(h, -1); }

    float ComputeRangeMean(float lowRangeCut, float highRangeCut) const;

    static float Bound(float input, float min, float max) {
        return input < min ? min : (input > max ? max : input);
    }
};

}  // namespace ambient
