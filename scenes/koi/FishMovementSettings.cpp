/*
 * Registers the koi tuning values by name for reflection and brings edited values back into range.
 * Registration reaches the fields through member pointers, while OnValidate changes the object in
 * place and leaves in-range values as they are. Curves, remappers, filter settings, RepelPower and
 * RepulsionSpeed pass through it unchanged.
 */
#include "scenes/koi/FishMovementSettings.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(FishMovementSettings, [](auto& t) {
    using S = FishMovementSettings;
    t.Field("VelocityToTurnSpeed", &S::VelocityToTurnSpeed)
        .Field("VelocityToDrift", &S::VelocityToDrift)
        .Field("WanderSpeed", &S::WanderSpeed)
        .Field("DeltaAttractionGradientFactor", &S::DeltaAttractionGradientFactor)
        .Field("DeltaAttractionRollingAverageWindow", &S::DeltaAttractionRollingAverageWindow)
        .Field("DeltaAttractionToPower", &S::DeltaAttractionToPower)
        .Field("AttractionToSpeed", &S::AttractionToSpeed)
        .Field("AttractionResponseCurve", &S::AttractionResponseCurve)
        .Field("AttractionKalmanFilter", &S::AttractionKalmanFilter)
        .Field("AttractionAttackTime", &S::AttractionAttackTime)
        .Field("AttractionDecayTime", &S::AttractionDecayTime)
        .Field("AttractionToGradientAlignment", &S::AttractionToGradientAlignment)
        .Field("RepelPower", &S::RepelPower)
        .Field("RepulsionSpeed", &S::RepulsionSpeed)
        .Field("RepulsionResponseCurve", &S::RepulsionResponseCurve)
        .Field("RepulsionKalmanFilter", &S::RepulsionKalmanFilter)
        .Field("RepulsionAttackTime", &S::RepulsionAttackTime)
        .Field("RepulsionDecayTime", &S::RepulsionDecayTime);
});

void FishMovementSettings::OnValidate() {
    // Zero is allowed for these three; an entered -0.5 becomes 0.
    WanderSpeed = std::max(WanderSpeed, 0.0f);
    DeltaAttractionGradientFactor = std::max(DeltaAttractionGradientFactor, 0.0f);
    DeltaAttractionRollingAverageWindow = std::max(DeltaAttractionRollingAverageWindow, 0.0f);
    // Attack and decay times must stay above zero, so they stop at MINIMUM_TREND_TIME instead: an
    // entered 0 or -2 becomes 0.00001, while 0.5 is kept.
    AttractionAttackTime = std::max(AttractionAttackTime, MINIMUM_TREND_TIME);
    AttractionDecayTime = std::max(AttractionDecayTime, MINIMUM_TREND_TIME);
    RepulsionAttackTime = std::max(RepulsionAttackTime, MINIMUM_TREND_TIME);
    RepulsionDecayTime = std::max(RepulsionDecayTime, MINIMUM_TREND_TIME);
}

}  // namespace ambient
