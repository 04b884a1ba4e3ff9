#pragma once
#include "signal/IKalmanFilterProcess.h"

namespace ambient {

// The value is expected to stay where it is.
class StaticProcess final : public IKalmanFilterProcess {
public:
    float Predict(float currentValue, float deltaTime) override { return currentValue; }
};

}  // namespace ambient
