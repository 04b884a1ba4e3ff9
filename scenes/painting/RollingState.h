#pragma once
#include <vector>

#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"

namespace ambient {

// The fade clock of three layers: each active phase fades the active layer in and the next one
// out; at its end the faded-out layer is reported, so a new texture can go there unseen.
struct RollingState {
    enum class Phase { Init = 0, Active = 1, Dwell = 2 };

    Phase phase = Phase::Init;
    // Seconds of running time. Kept in double: a TV runs for weeks, and a float's step at a week is
    // already 1/16 s, which would make the fades stutter.
    double phaseStart = 0;
    float progress = 0;
    std::vector<float> mixValues{1, 1, 0};
    int indexActive = 2;
    float dwellTime = 0;
    float attackTime = 0;

    RollingState() = default;
    RollingState(float dwell, float attack) : dwellTime(dwell), attackTime(attack) {}

    // Advances the clock to `time`; true when a layer has just faded to 0, which changeIndex names.
    bool updateValues(double time, int& changeIndex);
};
AMBIENT_DECLARE_TYPE(RollingState);

AMBIENT_ENUM(RollingState::Phase, {"Init", RollingState::Phase::Init},
             {"Active", RollingState::Phase::Active}, {"Dwell", RollingState::Phase::Dwell})

}  // namespace ambient
