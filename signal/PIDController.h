#pragma once
#include <string_view>

#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

enum class DerivativeType { velocity = 0, errorChangeRate = 1 };
AMBIENT_ENUM(DerivativeType, {"velocity", DerivativeType::velocity},
             {"errorChangeRate", DerivativeType::errorChangeRate})

// PID controller component. The fields are public tuning and state, as the scenes read and set them.
class PIDController : public Component {
public:
    // The smallest accepted time step; anything at or below it would blow up the derivative.
    static constexpr float epsilon = 0.001f;

    float PGain = 1.5f;
    float IGain = 0.02f;
    float DGain = 0.2f;
    float outMin = -0.5f;
    float outMax = 0.5f;
    float ISat = 10.0f;
    DerivativeType DType = DerivativeType::velocity;
    float valueLast = 0;
    float errorLast = 0;
    float iStored = 0;
    bool fInitialized = false;
    float value = 0;
    float debugVelocity = 0;

    void init(float initVal);
    // Restarts the derivative only; the integral and the last values stay.
    void Reset();
    // Throws ArgumentOutOfRangeException "dt" for dt <= epsilon, changing nothing.
    float UpdatePID(float dt, float currentValue, float targetValue);
};
AMBIENT_DECLARE_TYPE(PIDController);

}  // namespace ambient
