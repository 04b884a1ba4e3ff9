/*
 * Checks an authored animator controller and registers its data types for reflection. Validate
 * walks parameters, then states with their blends, then transitions with their conditions, and
 * adds a problem for each broken rule it meets instead of stopping at the first. References
 * between parts are by name, so it resolves them through FindParameter and FindState, whose
 * first-match result also exposes duplicates. The registrations at the end tie field-name strings
 * to struct members.
 */
#include "engine/animation/AnimatorController.h"

#include <fmt/format.h>

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"

namespace ambient {

std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer. With
    // no default case in the switch, a compiler can still warn when a new enumerator is left out.
    return "?";
}

// Linear scan that returns the lowest matching index, or -1. Validate's duplicate check depends on
// getting the first match, so a replacement lookup must keep that.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// Same contract as FindParameter: the first of several equal names wins, and -1 means no match.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

namespace {
// Decides which parameter types a condition mode may read. A trigger accepts If alone, while IfNot
// needs a bool.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        // Exact equality is dependable for integers but not for computed floats, so a float
        // parameter is left with Greater and Less.
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

}  // namespace

// Appends to `problems` without clearing it, so several assets can share one list. The prefix is
// joined to the field with no separator and must bring its own: "hero." gives
// "hero.states[0].name".
void AnimatorController::Validate(const std::string& prefix, std::vector<AssetProblem>& problems) const {
    auto problem = [&](std::string field, std::string message) {
        problems.push_back({prefix + field, std::move(message)});
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty())
            problem(fmt::format("parameters[{}].name", i), "a parameter needs a name");
        // The lookup returns the first holder of a name, so any index other than i means an
        // earlier parameter already has it. For "a", "b", "a" only parameters[2] is reported.
        if (FindParameter(parameters[i].name) != int(i))
            problem(fmt::format("parameters[{}].name", i),
                    fmt::format("the parameter '{}' is declared twice", parameters[i].name));
    }
    // Shared by state speeds and blends, which both need a float. The unknown-name branch comes
    // first because p is used as an index in the next one.
    auto floatParameter = [&](const std::string& name, const std::string& field) {
        const int p = FindParameter(name);
        if (p < 0)
            problem(field, fmt::format("unknown parameter '{}'", name));
        else if (parameters[p].type != AnimatorParameterType::Float)
            problem(field, fmt::format("the parameter '{}' is a {}, not a float", name,
                                       AnimatorParameterTypeName(parameters[p].type)));
    };
    // Checking goes on after this, so transitions that name missing states are reported as well.
    if (states.empty()) problem("states", "a controller needs at least one state");
    // An empty default is valid and means the first state, so only a non-empty name is looked up.
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problem("defaultState", fmt::format("unknown state '{}'", defaultState));
    for (size_t s = 0; s < states.size(); ++s) {
        const AnimatorState& st = states[s];
        if (FindState(st.name) != int(s))
            problem(fmt::format("states[{}].name", s),
                    fmt::format("the state '{}' is declared twice", st.name));
        // The speed parameter is optional and skipped when empty; a blend's parameter is looked up
        // even when empty.
        if (!st.speedParameter.empty())
            floatParameter(st.speedParameter, fmt::format("states[{}].speedParameter", s));
        for (size_t b = 0; b < st.blends.size(); ++b) {
            const AnimationBlend& blend = st.blends[b];
            floatParameter(blend.parameter, fmt::format("states[{}].blends[{}].parameter", s, b));
            if (blend.poses.size() < 2)
                problem(fmt::format("states[{}].blends[{}].poses", s, b),
                        fmt::format("a blend needs at least two poses, this one has {}", blend.poses.size()));
            // Starts at 1 so that each pose has a predecessor; lists of zero or one pose skip the
            // loop. The negated comparison catches equal and NaN thresholds too: 0, 0.5, 0.5
            // reports poses[2]. Equal neighbours would leave no interval to mix across.
            for (size_t p = 1; p < blend.poses.size(); ++p)
                if (!(blend.poses[p].threshold > blend.poses[p - 1].threshold))
                    problem(fmt::format("states[{}].blends[{}].poses[{}].threshold", s, b, p),
                            "pose thresholds must rise from pose to pose");
        }
    }
    for (size_t t = 0; t < transitions.size(); ++t) {
        const AnimatorTransition& tr = transitions[t];
        // The "*" wildcard is accepted only as a source; a target has to be a declared state.
        if (tr.from != "*" && FindState(tr.from) < 0)
            problem(fmt::format("transitions[{}].from", t), fmt::format("unknown state '{}'", tr.from));
        if (FindState(tr.to) < 0)
            problem(fmt::format("transitions[{}].to", t), fmt::format("unknown state '{}'", tr.to));
        // With neither conditions nor an exit time, nothing would hold the transition back.
        if (tr.conditions.empty() && !tr.hasExitTime)
            problem(fmt::format("transitions[{}].conditions", t),
                    "a transition without conditions needs an exit time");
        // Zero is accepted and leaves no time for a cross-fade.
        if (tr.duration < 0)
            problem(fmt::format("transitions[{}].duration", t), "the duration cannot be negative");
        for (size_t c = 0; c < tr.conditions.size(); ++c) {
            const AnimatorCondition& cond = tr.conditions[c];
            const int p = FindParameter(cond.parameter);
            // The parameter must be found before its type can be read, so an unknown name gives
            // one problem and its mode is not judged.
            if (p < 0) {
                problem(fmt::format("transitions[{}].conditions[{}].parameter", t, c),
                        fmt::format("unknown parameter '{}'", cond.parameter));
            } else if (!ModeFits(cond.mode, parameters[p].type)) {
                // The mode appears under its declared enum name and the type in lower case, as in
                // "'IfNot' cannot test the trigger parameter 'jump'".
                problem(fmt::format("transitions[{}].conditions[{}].mode", t, c),
                        fmt::format(
                            "'{}' cannot test the {} parameter '{}'",
                            *DescribeEnum(TypeTag<AnimatorConditionMode>{}).FindName(std::int64_t(cond.mode)),
                            AnimatorParameterTypeName(parameters[p].type), cond.parameter));
            }
        }
    }
}

// All three defaults are registered whatever the parameter's type is. The strings are separate
// from the C++ names, so renaming a member does not rename its field.
AMBIENT_REGISTER_TYPE(AnimatorParameter, [](auto& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
});

AMBIENT_REGISTER_TYPE(AnimatorCondition, [](auto& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
});

AMBIENT_REGISTER_TYPE(AnimatorTransition, [](auto& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("duration", &AnimatorTransition::duration)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime);
});

AMBIENT_REGISTER_TYPE(BlendPose, [](auto& t) {
    t.Field("threshold", &BlendPose::threshold).Field("clip", &BlendPose::clip);
});

AMBIENT_REGISTER_TYPE(AnimationBlend, [](auto& t) {
    t.Field("parameter", &AnimationBlend::parameter).Field("poses", &AnimationBlend::poses);
});

AMBIENT_REGISTER_TYPE(AnimatorState, [](auto& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("blends", &AnimatorState::blends)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter);
});

// The three lists hold element types that are registered above, down to the poses inside a state's
// blends.
AMBIENT_REGISTER_TYPE(AnimatorController, [](auto& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);
});

}  // namespace ambient
