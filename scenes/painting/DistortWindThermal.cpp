/*
 * Turns the smoothed wind, temperature, rain and noon signals into two distortion amplitudes for a
 * painterly material. Grade, reached through the base class's Update, passes the signals to
 * Evaluate, which forms one weighted sum per axis, squeezes it through Dampen and maps the result
 * between that axis's minimum and maximum.
 */
#include "scenes/painting/DistortWindThermal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/ShapingCurves.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DistortWindThermal, [](auto& t) {
    using D = DistortWindThermal;
    t.Field("DistortMins", &D::DistortMins)
        .Field("DistortMaxes", &D::DistortMaxes)
        .Field("DistortWindScale", &D::DistortWindScale)
        .Field("DistortTempScale", &D::DistortTempScale)
        .Field("DistortDripScale", &D::DistortDripScale)
        .Field("DistortnNooninessScale", &D::DistortnNooninessScale)
        .Field("DebugOut", &D::DebugOut);
});

float DistortWindThermal::Dampen(float v) {
    // The floor at 0 matters because the noon weight is negative by default, so a sum can fall
    // below 0; it keeps l at 0 or more and the division below defined. For v = 9, l is 20 and the
    // curve's input is 20/21, about 0.95.
    const float l = 20.0f * std::log10(std::max(v, 0.0f) + 1.0f);
    return ShapingCurves::sCurve(l / (l + 1.0f), 9.0f);
}

Vector2 DistortWindThermal::Evaluate(float windSpeed, float temperature, float drippiness, float nooniness) {
    // Maps -40 to 80 degrees onto 0 to 1 and holds the ends: 20 gives 60/120 = 0.5.
    const float t = Mathf::Clamp(temperature + 40.0f, 0.0f, 120.0f) / 120.0f;
    const auto axis = [&](float drip, float wind, float temp, float noon, float min, float max) {
        const float s = drippiness * drip + windSpeed * wind + t * temp + nooniness * noon;
        return min + (max - min) * Dampen(s);
    };
    DebugOut.x = axis(DistortDripScale.x, DistortWindScale.x, DistortTempScale.x, DistortnNooninessScale.x,
                      DistortMins.x, DistortMaxes.x);
    DebugOut.y = axis(DistortDripScale.y, DistortWindScale.y, DistortTempScale.y, DistortnNooninessScale.y,
                      DistortMins.y, DistortMaxes.y);
    return DebugOut;
}

void DistortWindThermal::Grade(const DataObject& environment, Material& material) {
    static const int DISTORT_X_AMP = Shader::PropertyToID("_Distort_X_Amp");
    static const int DISTORT_Y_AMP = Shader::PropertyToID("_Distort_Y_Amp");
    const Vector2 amp = Evaluate(environment.smoothWindSpeedValue, environment.smoothTemperatureValue,
                                 environment.smoothDrippiness, environment.smoothNooniness);
    material.SetFloat(DISTORT_X_AMP, amp.x);
    material.SetFloat(DISTORT_Y_AMP, amp.y);
}

}  // namespace ambient
