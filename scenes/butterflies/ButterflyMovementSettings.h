#pragma once
#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"

namespace ambient {

// Flight tuning of a butterfly, shared by every butterfly that flies with it and read live at each
// use, so a butterfly can swap records mid-flight (leaving uses a brisker one).
struct ButterflyMovementSettings {
    float DragCoeff = 0.0f;
    float MaxApproachAngle = 0.0f;
    float VerticalOffset = 0.0f;
    float VerticalOffsetDecay = 0.0f;
    float RandomOffset = 0.0f;
    float RandomOffsetDecay = 0.0f;
    float FlapForce = 0.0f;
    float MinFlapDepth = 0.0f;
    Curve UpCurve;
    Curve DownCurve;
    float FlapUpDuration = 0.0f;
    float FlapDownDuration = 0.0f;
    float MaxFallSpeed = 0.0f;
    float YDistanceForMaxFlapDepth = 0.0f;
    float MinGlideWingPosition = 0.0f;
    float MaxGlideWingPosition = 0.0f;
    float GlideWingPositionRate = 0.0f;
    float MaxGlideDuration = 0.0f;
    float TiltAngularSpeed = 0.0f;
    float TargetForwardSpeed = 0.0f;
    float MaxForwardTilt = 0.0f;
    float MaxBackwardTilt = 0.0f;
    float TurnAngularSpeed = 0.0f;
    float BankAngularSpeed = 0.0f;
    float TurnAngleForMaxBank = 0.0f;
    float MaxBankAngle = 0.0f;
    float LandRadius = 0.0f;
    float LandDuration = 0.0f;
    Curve LandWingPositionCurve;
    Curve LandPositionCurve;
    Curve LandRotationCurve;
    float MinIdleAnimateDuration = 0.0f;
    float MaxIdleAnimateDuration = 0.0f;
    float MinIdleWingPosition = 0.0f;
    float MaxIdleWingPosition = 0.0f;
    float MinIdleHoldDuration = 0.0f;
    float MaxIdleHoldDuration = 0.0f;
    Curve IdleWingPositionCurve;
    float MinStartleForce = 0.0f;
    float MaxStartleForce = 0.0f;
};

AMBIENT_DECLARE_TYPE(ButterflyMovementSettings);

}  // namespace ambient
