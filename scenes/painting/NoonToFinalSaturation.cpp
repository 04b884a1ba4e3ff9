/*
 * Derives one saturation value from closeness to noon and clearness of the sky, and writes it to
 * the material each time Grade runs.
 */
#include "scenes/painting/NoonToFinalSaturation.h"

#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(NoonToFinalSaturation, [](auto& t) {
    using N = NoonToFinalSaturation;
    t.Field("lowIn", &N::lowIn)
        .Field("highIn", &N::highIn)
        .Field("lowSaturationClear", &N::lowSaturationClear)
        .Field("highSaturationClear", &N::highSaturationClear)
        .Field("lowSaturationUnclear", &N::lowSaturationUnclear)
        .Field("highSaturationUnclear", &N::highSaturationUnclear);
});

float NoonToFinalSaturation::Evaluate(float nooniness, float clearness) {
    // Keeps the divisor below above 0. The new bound is stored in the member, so it persists: with
    // both ends at 0.5, highIn becomes 1.5.
    if (lowIn >= highIn) highIn = lowIn + 1.0f;
    const float n = Mathf::Clamp01((nooniness - lowIn) / (highIn - lowIn));
    // With the default ranges, n = 0.5 and clearness 0.5 mix 1.0 and 2.0 into 1.5.
    return Mathf::Lerp(Mathf::Lerp(lowSaturationUnclear, highSaturationUnclear, n),
                       Mathf::Lerp(lowSaturationClear, highSaturationClear, n), clearness);
}

void NoonToFinalSaturation::Grade(const DataObject& environment, Material& material) {
    static const int FINAL_SATURATION = Shader::PropertyToID("_Final_Saturation");
    material.SetFloat(FINAL_SATURATION, Evaluate(environment.smoothNooniness, environment.smoothClearness));
}

}  // namespace ambient
