#include "scenes/koi/LinearProcess.h"

namespace ambient {

float LinearProcess::Predict(float currentValue, float deltaTime) {
    const float slope = currentValue - _previousValue;
    const float time = slope > 0.0f ? AttackTime : DecayTime;
    _previousValue = currentValue;
    return currentValue + slope * deltaTime / time;
}

}  // namespace ambient
