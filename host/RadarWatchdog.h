#pragma once
#include <cstdint>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ambient {

class RadarData;

// Watches the radar feed from the loader's object: every 300 fixed steps it reports how many frames
// the scene's radar owner took since the last report, at what rate, and whether they were all zero.
class RadarWatchdog : public Component {
public:
    static constexpr int logPrintTarget = 300;

    int fixedUpdateCount = 0;
    int previousRadarGeneration = 0;
    int64_t previousNonZeroRadarGenerations = 0;
    float previousTimeStamp = 0.0f;

    void Start() override;
    void FixedUpdate() override;

private:
    void Report();

    // The owner the previous counts were read from. A scene change brings an owner whose counters
    // start again at 0; comparing them with the old owner's would report "No updates" while frames
    // arrive.
    Handle<RadarData> _countedOwner;
    // The float field loses a tenth of a second after a week on; the rate is taken from this.
    double _previousTime = 0.0;
};
AMBIENT_DECLARE_TYPE(RadarWatchdog);

}  // namespace ambient
