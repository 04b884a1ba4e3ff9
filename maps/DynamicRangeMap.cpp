/*
 * Keeps only the strongest cells of a map and zeroes the others. ProcessMap reads the source's own
 * map, gets a cut-off from FindThreshold and copies the values that reach it.
 */
#include "maps/DynamicRangeMap.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DynamicRangeMap, [](auto& t) {
    t.template Base<FilterMap>()
        .Field("targetRatioInRange", &DynamicRangeMap::targetRatioInRange)
        .Field("granularity", &DynamicRangeMap::granularity);
});

float DynamicRangeMap::FindThreshold(std::span<const float> values, float targetRatioInRange,
                                     float granularity) {
    if (values.empty()) return 0.0f;
    const float target = targetRatioInRange * static_cast<float>(values.size());
    float t = *std::max_element(values.begin(), values.end());
    for (;;) {
        // With values 1, 4, 6, 10, a ratio of 0.5 and a granularity of 3, the target is 2: 7
        // leaves one value in range, 4 leaves three, so 4 is returned.
        const float next = t - granularity;
        // A step of zero, a negative or NaN one, or one lost in the magnitude of t would never end.
        if (!(next < t) || next < 0.0f) return 0.0f;
        t = next;
        const auto count = std::count_if(values.begin(), values.end(), [t](float v) { return v >= t; });
        if (static_cast<float>(count) > target) return t;
    }
}

void DynamicRangeMap::ProcessMap(MapSource& source, std::span<const float>, std::span<float> dest) {
    const std::span<const float> s = source.GetMap();
    const float t = FindThreshold(s, targetRatioInRange, granularity);
    // Cells of dest beyond the source's size become 0.
    for (size_t i = 0; i < dest.size(); ++i) dest[i] = i < s.size() && s[i] >= t ? s[i] : 0.0f;
}

}  // namespace ambient
