#pragma once
#include "engine/data/Reflect.h"
#include "scenes/painting/GradingComponent.h"

namespace ambient {

// "_Final_Saturation" by closeness to noon, between a clear-sky and an unclear-sky range.
class NoonToFinalSaturation : public GradingComponent {
public:
    float lowIn = 0.0f, highIn = 1.0f;
    float lowSaturationClear = 1.0f, highSaturationClear = 3.0f;
    float lowSaturationUnclear = 0.5f, highSaturationUnclear = 1.5f;

    // The saturation for these signals; an empty input range first becomes [lowIn, lowIn + 1].
    float Evaluate(float nooniness, float clearness);

protected:
    void Grade(const DataObject& environment, Material& material) override;
};
AMBIENT_DECLARE_TYPE(NoonToFinalSaturation);

}  // namespace ambient
