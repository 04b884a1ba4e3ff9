#pragma once
#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"
#include "signal/FloatKalmanFilter.h"
#include "signal/Remapper.h"

namespace ambient {

// Tuning shared by every koi of a scene; read live at each use.
struct FishMovementSettings {
    Remapper VelocityToTurnSpeed;
    Remapper VelocityToDrift;
    float WanderSpeed = 0.0f;
    float DeltaAttractionGradientFactor = 0.0f;
    float DeltaAttractionRollingAverageWindow = 0.0f;
    Remapper DeltaAttractionToPower;
    Remapper AttractionToSpeed;
    Curve AttractionResponseCurve;
    FloatKalmanFilter::Settings AttractionKalmanFilter;
    float AttractionAttackTime = 1.0f;
    float AttractionDecayTime = 1.0f;
    Remapper AttractionToGradientAlignment;
    float RepelPower = 0.0f;
    float RepulsionSpeed = 1.0f;
    Curve RepulsionResponseCurve;
    FloatKalmanFilter::Settings RepulsionKalmanFilter;
    float RepulsionAttackTime = 1.0f;
    float RepulsionDecayTime = 1.0f;

    static constexpr float MINIMUM_TREND_TIME = 1e-5f;

    // Called after an edit: keeps the values in their ranges.
    void OnValidate();
};

AMBIENT_DECLARE_TYPE(FishMovementSettings);

}  // namespace ambient
