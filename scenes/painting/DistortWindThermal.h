#pragma once
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "scenes/painting/GradingComponent.h"

namespace ambient {

// The painterly distortion's amplitude on both axes ("_Distort_X_Amp", "_Distort_Y_Amp"): it grows
// with wind, warmth and rain, eases off toward noon, and saturates between the minima and maxima.
class DistortWindThermal : public GradingComponent {
public:
    Vector2 DistortMins{0.15f, 0.15f}, DistortMaxes{0.8f, 0.8f};
    Vector2 DistortWindScale{0.03f, 0.03f}, DistortTempScale{0.01f, 0.02f};
    Vector2 DistortDripScale{0.03f, 0.15f}, DistortnNooninessScale{-0.1f, -0.1f};
    Vector2 DebugOut{0.0f, 0.0f};  // the last amplitudes, shown for tuning

    // 0 at v ≤ 0, rising steeply and saturating toward 1.
    static float Dampen(float v);
    // The amplitudes for these signals (also kept in DebugOut).
    Vector2 Evaluate(float windSpeed, float temperature, float drippiness, float nooniness);

protected:
    void Grade(const DataObject& environment, Material& material) override;
};
AMBIENT_DECLARE_TYPE(DistortWindThermal);

}  // namespace ambient
