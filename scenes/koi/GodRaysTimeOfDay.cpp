/*
 * Evaluates the colour gradient and the two curves at one time of day and hands the results, with
 * an angle, to the controller of the light shafts.
 */
#include "scenes/koi/GodRaysTimeOfDay.h"

#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "scenes/koi/GodRaysController.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(GodRaysTimeOfDay, [](auto& t) {
    using G = GodRaysTimeOfDay;
    t.Field("_godRaysController", &G::_godRaysController)
        .Field("_colorGradient", &G::_colorGradient)
        .Field("_intensityCurve", &G::_intensityCurve)
        .Field("_shimmerRateCurve", &G::_shimmerRateCurve)
        .Field("_timeOfDay", &G::_timeOfDay);
});

float GodRaysTimeOfDay::AngleForTimeOfDay(float t) {
    // A quarter of the day gives 0.25 * 360 - 180 = -90 degrees; 1.2 clamps to 1 and gives 180.
    return Mathf::Clamp01(t) * 360.0f - 180.0f;
}

void GodRaysTimeOfDay::Start() {
    GodRaysController* rays = _godRaysController.Get();
    if (!rays) return;
    const float t = _timeOfDay;
    // Either Start may run first: the controller keeps what is set before its own Start and writes
    // it there.
    rays->LightColor(_colorGradient.Evaluate(t));
    rays->LightIntensity(_intensityCurve.Evaluate(t));
    rays->ShimmerRate(_shimmerRateCurve.Evaluate(t));
    rays->LightAngle(AngleForTimeOfDay(t));
}

}  // namespace ambient
