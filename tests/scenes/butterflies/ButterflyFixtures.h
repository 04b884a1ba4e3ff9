/*
 * Shared ground for the butterfly tests: a rig that knows the garden's component types, and a
 * flight tuning that gives predictable motion. Tests insert the tuning as a format argument, as
 * the value of a movement's settings field, so its braces are not doubled like those in the
 * surrounding format strings. Several expected numbers in the tests come from it, such as the
 * landing radius of 0.5 and the least flap depth of 0.5, so changing a value here moves those
 * results too.
 */
#pragma once
#include <string>
#include <string_view>

#include "../koi/KoiFixtures.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "scenes/butterflies/ButterfliesTypes.h"

namespace ambient::butterflytest {

// The koi rig (named references, log capture, fields from JSON) with the garden's types.
class GardenRig : public koitest::KoiRig {
public:
    // The base rig is built first, then the types are registered, all before a test body can add a
    // component from JSON. Each test fixture holds its own rig, so these registrations run again
    // for every test in the process and must bear repetition.
    GardenRig() {
        RegisterPhysicsTypes();
        RegisterAnimationTypes();
        RegisterButterfliesTypes();
    }
};

// Flight tuning in which every value is usable and nothing is extreme: a butterfly beats, glides,
// lands and idles with it.
inline constexpr std::string_view FLIGHT = R"({
    "DragCoeff": 8, "MaxApproachAngle": 35, "VerticalOffset": 1, "VerticalOffsetDecay": 0.7,
    "RandomOffset": 0.1, "RandomOffsetDecay": 0.8, "FlapForce": 45, "MinFlapDepth": 0.5,
    "UpCurve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}],
    "DownCurve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}],
    "FlapUpDuration": 0.16, "FlapDownDuration": 0.08, "MaxFallSpeed": 0.5, "YDistanceForMaxFlapDepth": 1,
    "MinGlideWingPosition": 0.1, "MaxGlideWingPosition": 0.5, "GlideWingPositionRate": 4, "MaxGlideDuration": 0.5,
    "TiltAngularSpeed": 160, "TargetForwardSpeed": 1.5, "MaxForwardTilt": 35, "MaxBackwardTilt": 25,
    "TurnAngularSpeed": 110, "BankAngularSpeed": 90, "TurnAngleForMaxBank": 60, "MaxBankAngle": 30,
    "LandRadius": 0.5, "LandDuration": 0.5,
    "LandWingPositionCurve": [{"time": 0, "value": 0.5}, {"time": 1, "value": 0.8}],
    "LandPositionCurve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}],
    "LandRotationCurve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}],
    "MinIdleAnimateDuration": 0.5, "MaxIdleAnimateDuration": 1, "MinIdleWingPosition": 0.1, "MaxIdleWingPosition": 0.9,
    "MinIdleHoldDuration": 0.2, "MaxIdleHoldDuration": 0.5,
    "IdleWingPositionCurve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}],
    "MinStartleForce": 1, "MaxStartleForce": 2})";

}  // namespace ambient::butterflytest
