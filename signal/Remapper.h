#pragma once
#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"

namespace ambient {

// Maps an input range onto an output range through a response curve over [0, 1].
struct Remapper {
    float InputMin = 0;
    float InputMax = 0;
    float OutputMin = 0;
    float OutputMax = 0;
    // The straight line from (0, 0) to (1, 1), holding its end values outside [0, 1].
    ambient::Curve Curve = DefaultCurve();

    float RemapUnclamped(float value) const;
    // Limited to the output range; with OutputMin above OutputMax it yields one of the two limits.
    float Remap(float value) const;

    static ambient::Curve DefaultCurve();
};
AMBIENT_DECLARE_TYPE(Remapper);

}  // namespace ambient
