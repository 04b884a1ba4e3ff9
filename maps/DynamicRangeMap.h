#pragma once
#include "maps/FilterMap.h"

namespace ambient {

// Keeps the source values at or above a threshold that steps down from the maximum by `granularity`
// until more than `targetRatioInRange` of the cells pass; zero elsewhere.
class DynamicRangeMap : public FilterMap {
public:
    float targetRatioInRange = 0.1f;
    float granularity = 0.1f;

    // The threshold for these values; 0 when the steps cannot make progress.
    static float FindThreshold(std::span<const float> values, float targetRatioInRange, float granularity);

protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;
};

AMBIENT_DECLARE_TYPE(DynamicRangeMap);

}  // namespace ambient
