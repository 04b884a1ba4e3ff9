#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"

namespace ambient {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
AMBIENT_ENUM(AnimatorParameterType, {"Float", AnimatorParameterType::Float},
             {"Int", AnimatorParameterType::Int}, {"Bool", AnimatorParameterType::Bool},
             {"Trigger", AnimatorParameterType::Trigger})

// If/IfNot test a bool or trigger; Greater/Less a float or int against the threshold;
// Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
AMBIENT_ENUM(AnimatorConditionMode, {"If", AnimatorConditionMode::If},
             {"IfNot", AnimatorConditionMode::IfNot}, {"Greater", AnimatorConditionMode::Greater},
             {"Less", AnimatorConditionMode::Less}, {"Equals", AnimatorConditionMode::Equals},
             {"NotEqual", AnimatorConditionMode::NotEqual})

// "float", "int", "bool" or "trigger", for messages.
std::string_view AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};
AMBIENT_DECLARE_TYPE(AnimatorParameter);

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};
AMBIENT_DECLARE_TYPE(AnimatorCondition);

// From `from` ("*": any other state) to `to` when every condition holds and, with an exit time, once
// the state has played that many times its length; cross-fades over `duration` seconds. A trigger
// in the conditions is used up when the transition starts.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;
    bool hasExitTime = false;
    float exitTime = 1;
};
AMBIENT_DECLARE_TYPE(AnimatorTransition);

struct BlendPose {
    float threshold = 0;
    AnimationClip clip;
};
AMBIENT_DECLARE_TYPE(BlendPose);

// A pose mixed from the two poses whose thresholds surround the float parameter's value (the end
// pose outside them), the poses in ascending threshold order.
struct AnimationBlend {
    std::string parameter;
    std::vector<BlendPose> poses;
};
AMBIENT_DECLARE_TYPE(AnimationBlend);

// A state plays its clip, then its blends in order; a later one drives the properties it shares with
// an earlier one. `speedParameter` names a float that scales the state's speed.
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::vector<AnimationBlend> blends;
    float speed = 1;
    std::string speedParameter;
};
AMBIENT_DECLARE_TYPE(AnimatorState);

// One field path and what is wrong there, for checks of authored data.
struct AssetProblem {
    std::string field;
    std::string message;
};

// A controller asset: named parameters, states and the transitions between them. It starts in
// `defaultState` (the first state when empty).
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    // Every problem of meaning (names, types, blends), each with its field path after `prefix`.
    void Validate(const std::string& prefix, std::vector<AssetProblem>& problems) const;
};
AMBIENT_DECLARE_TYPE(AnimatorController);

}  // namespace ambient
