#pragma once

namespace ambient {

// Prediction model of a FloatKalmanFilter.
class IKalmanFilterProcess {
public:
    virtual ~IKalmanFilterProcess() = default;
    virtual float Predict(float currentValue, float deltaTime) = 0;
};

}  // namespace ambient
