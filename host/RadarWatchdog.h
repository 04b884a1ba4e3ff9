#pragma once
#include <cstdint>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Watches the radar feed from the loader's object. Its report comes with the diagnostics; until
// then it only holds its counters.
class RadarWatchdog : public Component {
public:
    static constexpr int logPrintTarget = 300;

    int fixedUpdateCount = 0;
    int previousRadarGeneration = 0;
    int64_t previousNonZeroRadarGenerations = 0;
    float previousTimeStamp = 0.0f;

    RadarWatchdog() = default;
};
AMBIENT_DECLARE_TYPE(RadarWatchdog);

}  // namespace ambient
