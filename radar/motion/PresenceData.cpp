#include "radar/motion/PresenceData.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(PresenceData, [](auto& t) {
    t.Field("depthMinThreshold", &PresenceData::depthMinThreshold)
        .Field("depthMaxThreshold", &PresenceData::depthMaxThreshold)
        .Field("minSize", &PresenceData::minSize)
        .Field("presenceStickynessDuration", &PresenceData::presenceStickynessDuration);
});

bool PresenceData::HasPresence() {
    const RadarData* radar = RadarData::radarData.Get();
    if (!radar) return false;
    const RadarProcessed& p = radar->radarProcessed;
    if (!p.depthSpatialSmoothed || p.depth.empty()) return false;

    const double now = Time::Now();
    const auto frame = static_cast<std::int64_t>(Time::FrameCount());
    if (haveCachedResultForFrame != frame) {
        haveCachedResultForFrame = frame;
        const std::vector<float>& smoothed = *p.depthSpatialSmoothed;
        // Only the grid's cells mean anything in a grown array.
        const size_t cells = std::min(smoothed.size(), static_cast<size_t>(std::max(p.CellCount(), 0)));
        const float lo = depthMinThreshold, hi = depthMaxThreshold;
        const auto inBand =
            std::count_if(smoothed.begin(), smoothed.begin() + static_cast<std::ptrdiff_t>(cells),
                          [&](float v) { return v >= lo && v <= hi; });
        cachedResultForFrame = cells > 0 && static_cast<float>(inBand) / static_cast<float>(cells) > minSize;
        if (cachedResultForFrame) lastHavePresenceTime = now;
    }
    return cachedResultForFrame || now - lastHavePresenceTime < presenceStickynessDuration;
}

}  // namespace ambient
