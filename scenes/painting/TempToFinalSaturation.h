#pragma once
#include "engine/data/Reflect.h"
#include "scenes/painting/GradingComponent.h"

namespace ambient {

// "_Final_Saturation" by the outside temperature, in the host's unit (an alternative to
// NoonToFinalSaturation).
class TempToFinalSaturation : public GradingComponent {
public:
    float lowIn = 20.0f, highIn = 110.0f;
    float lowOut = 1.0f, highOut = 4.0f;

    // The saturation for this temperature; an empty input range first becomes [lowIn, lowIn + 1].
    float Evaluate(float temperature);

protected:
    void Grade(const DataObject& environment, Material& material) override;
};
AMBIENT_DECLARE_TYPE(TempToFinalSaturation);

}  // namespace ambient
