#pragma once
#include <cstdint>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A sticky yes/no presence test: somebody is there when enough of the smoothed depth map lies in the
// depth band, and stays there for `presenceStickynessDuration` seconds after that last held.
class PresenceData : public Component {
public:
    std::uint8_t depthMinThreshold = 1;
    std::uint8_t depthMaxThreshold = 14;
    float minSize = 0.1f;
    float presenceStickynessDuration = 2.0f;
    std::int64_t haveCachedResultForFrame = -1;
    bool cachedResultForFrame = false;
    // Seconds on the runtime's clock, kept as a double like the clock so a week-long run stays exact.
    double lastHavePresenceTime = -3.4028235e38;

    bool HasPresence();
};

AMBIENT_DECLARE_TYPE(PresenceData);

}  // namespace ambient
