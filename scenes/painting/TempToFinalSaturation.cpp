/*
 * Maps the environment's smoothed temperature linearly to a saturation and writes it to the
 * material through Grade.
 */
#include "scenes/painting/TempToFinalSaturation.h"

#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TempToFinalSaturation, [](auto& t) {
    using T = TempToFinalSaturation;
    t.Field("lowIn", &T::lowIn)
        .Field("highIn", &T::highIn)
        .Field("lowOut", &T::lowOut)
        .Field("highOut", &T::highOut);
});

float TempToFinalSaturation::Evaluate(float temperature) {
    // Equal ends would divide by zero; the correction is stored in the field, so it stays for
    // later calls.
    if (lowIn >= highIn) highIn = lowIn + 1.0f;
    // With the defaults, 65 is halfway from 20 to 110 and gives 2.5.
    return Mathf::Lerp(lowOut, highOut, (temperature - lowIn) / (highIn - lowIn));
}

void TempToFinalSaturation::Grade(const DataObject& environment, Material& material) {
    static const int FINAL_SATURATION = Shader::PropertyToID("_Final_Saturation");
    material.SetFloat(FINAL_SATURATION, Evaluate(environment.smoothTemperatureValue));
}

}  // namespace ambient
