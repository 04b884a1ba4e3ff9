#include "scenes/painting/RollingState.h"

#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RollingState, [](auto& t) {
    using R = RollingState;
    t.Field("phase", &R::phase)
        .Field("phaseStart", &R::phaseStart)
        .Field("progress", &R::progress)
        .Field("mixValues", &R::mixValues)
        .Field("indexActive", &R::indexActive)
        .Field("dwellTime", &R::dwellTime)
        .Field("attackTime", &R::attackTime);
});

namespace {

// A phase ends at its scheduled time, not on the frame that noticed it, so the swaps keep their
// period (every 11 s, not every 11 s and a frame). A clock more than a second behind (a stalled frame)
// restarts from now instead of racing through the missed fades.
double NextStart(double scheduled, double now) {
    return now - scheduled < 1.0 ? scheduled : now;
}

}  // namespace

bool RollingState::updateValues(double t, int& changeIndex) {
    changeIndex = 0;
    const int layers = static_cast<int>(mixValues.size());
    if (layers == 0) return false;
    switch (phase) {
        case Phase::Init:
            phaseStart = t;
            phase = Phase::Active;
            return false;
        case Phase::Active: {
            // A zero-length fade is a cut.
            const float x =
                attackTime > 0 ? Mathf::Clamp01(static_cast<float>((t - phaseStart) / attackTime)) : 1.0f;
            progress = x * x * (3 - 2 * x);
            for (float& m : mixValues) m = 1;
            const int active = ((indexActive % layers) + layers) % layers;
            mixValues[active] = progress;
            mixValues[(active + 1) % layers] = 1 - progress;
            if (phaseStart + attackTime <= t) {
                changeIndex = (active + 1) % layers;
                indexActive = changeIndex;
                phaseStart = NextStart(phaseStart + attackTime, t);
                phase = Phase::Dwell;
                return true;
            }
            return false;
        }
        case Phase::Dwell:
            if (phaseStart + dwellTime <= t) {
                phaseStart = NextStart(phaseStart + dwellTime, t);
                phase = Phase::Active;
            }
            return false;
    }
    return false;
}

}  // namespace ambient
