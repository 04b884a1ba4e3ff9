#pragma once
#include <algorithm>

namespace ambient {

// The rank cuts of a range mean, prepared the same way by both spatial methods.
struct RangeMeanCuts {
    float low;
    float high;  // already limited to 1

    static RangeMeanCuts Prepare(float lowCut, float highCut) {
        float low = std::clamp(lowCut, 0.0f, 0.9999f);
        float high = highCut < low + 0.0001f ? low + 0.0001f : highCut;
        return {low, std::min(high, 1.0f)};
    }
};

// Accumulates a range mean over distinct values walked in ascending order with their counts. `lo` and
// `hi` are ranks (counts, not fractions). Add returns false once the last contributing value was seen.
class RangeMeanWalk {
public:
    RangeMeanWalk(float lo, float hi) : _lo(lo), _hi(hi) {}

    // Lets a caller start at a later value when it knows every value before `before` is skipped.
    void SetBefore(int before) { _before = before; }

    bool Add(float value, int count) {
        int after = _before + count;
        float fBefore = static_cast<float>(_before);
        float fAfter = static_cast<float>(after);
        _before = after;
        if (fAfter < _lo) return true;
        float weight;
        bool last = false;
        if (fBefore <= _lo) {
            if (fAfter <= _hi) {
                weight = fAfter - _lo;
            } else {
                weight = _hi - _lo;
                last = true;
            }
        } else if (fAfter > _hi) {
            weight = _hi - fBefore;
            last = true;
        } else {
            weight = static_cast<float>(count);
        }
        _sum += weight * value;
        _weight += weight;
        return !last;
    }

    float Result() const { return _sum / std::max(_weight, 0.0001f); }

private:
    float _lo;
    float _hi;
    int _before = 0;
    float _sum = 0.0f;
    float _weight = 0.0f;
};

}  // namespace ambient
