/*
 * Makes the flight tuning record known to the type registry, so that its numbers and curves can be
 * reached by name. The butterfly's movement reads these values as it flies, and the units and
 * ranges below follow from how it uses them.
 */
#include "scenes/butterflies/ButterflyMovementSettings.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(ButterflyMovementSettings, [](auto& t) {
    using S = ButterflyMovementSettings;
    // Angles are in degrees and angular speeds in degrees per second. The two decay values are
    // raised to the power of the distance to the target, so between 0 and 1 they let their offsets
    // grow from nothing at the target towards the full value. MinFlapDepth is clamped to 0 to 1
    // when used. A stroke or landing duration that is not positive ends its phase at once, and the
    // Min and Max pairs for idling and startling bound random draws.
    t.Field("DragCoeff", &S::DragCoeff)
        .Field("MaxApproachAngle", &S::MaxApproachAngle)
        .Field("VerticalOffset", &S::VerticalOffset)
        .Field("VerticalOffsetDecay", &S::VerticalOffsetDecay)
        .Field("RandomOffset", &S::RandomOffset)
        .Field("RandomOffsetDecay", &S::RandomOffsetDecay)
        .Field("FlapForce", &S::FlapForce)
        .Field("MinFlapDepth", &S::MinFlapDepth)
        .Field("UpCurve", &S::UpCurve)
        .Field("DownCurve", &S::DownCurve)
        .Field("FlapUpDuration", &S::FlapUpDuration)
        .Field("FlapDownDuration", &S::FlapDownDuration)
        .Field("MaxFallSpeed", &S::MaxFallSpeed)
        .Field("YDistanceForMaxFlapDepth", &S::YDistanceForMaxFlapDepth)
        .Field("MinGlideWingPosition", &S::MinGlideWingPosition)
        .Field("MaxGlideWingPosition", &S::MaxGlideWingPosition)
        .Field("GlideWingPositionRate", &S::GlideWingPositionRate)
        .Field("MaxGlideDuration", &S::MaxGlideDuration)
        .Field("TiltAngularSpeed", &S::TiltAngularSpeed)
        .Field("TargetForwardSpeed", &S::TargetForwardSpeed)
        .Field("MaxForwardTilt", &S::MaxForwardTilt)
        .Field("MaxBackwardTilt", &S::MaxBackwardTilt)
        .Field("TurnAngularSpeed", &S::TurnAngularSpeed)
        .Field("BankAngularSpeed", &S::BankAngularSpeed)
        .Field("TurnAngleForMaxBank", &S::TurnAngleForMaxBank)
        .Field("MaxBankAngle", &S::MaxBankAngle)
        .Field("LandRadius", &S::LandRadius)
        .Field("LandDuration", &S::LandDuration)
        .Field("LandWingPositionCurve", &S::LandWingPositionCurve)
        .Field("LandPositionCurve", &S::LandPositionCurve)
        .Field("LandRotationCurve", &S::LandRotationCurve)
        .Field("MinIdleAnimateDuration", &S::MinIdleAnimateDuration)
        .Field("MaxIdleAnimateDuration", &S::MaxIdleAnimateDuration)
        .Field("MinIdleWingPosition", &S::MinIdleWingPosition)
        .Field("MaxIdleWingPosition", &S::MaxIdleWingPosition)
        .Field("MinIdleHoldDuration", &S::MinIdleHoldDuration)
        .Field("MaxIdleHoldDuration", &S::MaxIdleHoldDuration)
        .Field("IdleWingPositionCurve", &S::IdleWingPositionCurve)
        .Field("MinStartleForce", &S::MinStartleForce)
        .Field("MaxStartleForce", &S::MaxStartleForce);
});

}  // namespace ambient
