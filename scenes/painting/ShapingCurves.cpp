#include "scenes/painting/ShapingCurves.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace ambient {

float ShapingCurves::sCurve(float x, float severity) {
    const float p = std::max(severity, 1.0f);
    return p * std::pow(x, p - 1.0f) - (p - 1.0f) * std::pow(x, p);
}

float ShapingCurves::sClamp(float x, float bias) {
    return (std::tanh(bias * x - bias * 0.5f) + 1.0f) * 0.5f;
}

float ShapingCurves::doubleBumpMap(float x, float offset, float width) {
    // Bumps of no width are absent; dividing by a zero width would give NaN, and a NaN fed to the
    // smoothing would stay there for good.
    if (!(width > 0.0f)) return 0.0f;
    const float near = std::max(width - std::fabs(x - offset), width - std::fabs(x - (1.0f - offset)));
    return Mathf::Clamp01(near / width);
}

}  // namespace ambient
