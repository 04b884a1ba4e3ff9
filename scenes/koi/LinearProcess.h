#pragma once
#include "signal/IKalmanFilterProcess.h"

namespace ambient {

// Carries a filtered value's recent trend forward: the attack time applies while it rises, the decay
// time while it falls; the shorter the time, the further the trend is carried.
class LinearProcess final : public IKalmanFilterProcess {
public:
    float AttackTime = 1.0f;
    float DecayTime = 1.0f;

    float Predict(float currentValue, float deltaTime) override;

private:
    float _previousValue = 0.0f;
};

}  // namespace ambient
