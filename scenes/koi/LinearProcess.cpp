#include "scenes/koi/LinearProcess.h"

#include <cmath>

namespace ambient {

float LinearProcess::Predict(float currentValue, float deltaTime) {
    const float slope = currentValue - _previousValue;
    const float time = slope > 0.0f ? AttackTime : DecayTime;
    _previousValue = currentValue;
    const float predicted = currentValue + slope * deltaTime / time;
    // A trend time far below the step (0 from a package) carries the trend further every step until
    // it overflows; from there the trend is dropped instead of turning the filter into NaN.
    return std::isfinite(predicted) ? predicted : currentValue;
}

}  // namespace ambient
