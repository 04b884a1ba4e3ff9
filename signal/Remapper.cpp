/*
 * Scales a value to a fraction of the input range, bends it through the curve and spreads the
 * result over the output range.
 */
#include "signal/Remapper.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(Remapper, [](auto& t) {
    t.Field("InputMin", &Remapper::InputMin)
        .Field("InputMax", &Remapper::InputMax)
        .Field("OutputMin", &Remapper::OutputMin)
        .Field("OutputMax", &Remapper::OutputMax)
        .Field("Curve", &Remapper::Curve);
});

Curve Remapper::DefaultCurve() {
    return Curve::Linear(0, 0, 1, 1);
}

float Remapper::RemapUnclamped(float value) const {
    // With input 10 to 20, output 0 to 100 and the default curve, 15 gives t = 0.5 and a result of
    // 50.
    const float t = (value - InputMin) / (InputMax - InputMin);
    return OutputMin + Curve.Evaluate(t) * (OutputMax - OutputMin);
}

float Remapper::Remap(float value) const {
    const float y = RemapUnclamped(value);
    if (y < OutputMin) return OutputMin;
    if (y > OutputMax) return OutputMax;
    return y;
}

}  // namespace ambient
