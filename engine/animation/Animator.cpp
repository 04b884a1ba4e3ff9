/*
 * Plays a controller's state machine and writes the resulting pose to transforms, sprite colours
 * and materials. Binding first turns paths, property names and state names into indices, so that
 * an evaluation needs no text lookups. Each evaluation then advances the state times, may start a
 * transition, samples one or two states into arrays with one float per channel, mixes them and
 * applies the result. The parameter setters only store values, which transitions, blends and speed
 * factors read at the next evaluation. The package check and the binding step judge curves through
 * the same helper.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

namespace {

// The order must match Animator::Property, since Bind casts one to the other by number.
enum class Kind { Position, Rotation, Scale, SpriteColor, MaterialFloat, MaterialColor };

// `material` is a view into the parsed text, so a result must not outlive that string. It stays
// empty for properties that are not on a material, and `kind` is set only once the head has been
// recognised.
struct ParsedProperty {
    Kind kind;
    int component = 0;
    std::string_view material;
};

int Axis(std::string_view s) {
    return s == "x" ? 0 : s == "y" ? 1 : s == "z" ? 2 : -1;
}
int Channel4(std::string_view s) {
    return s == "r" ? 0 : s == "g" ? 1 : s == "b" ? 2 : s == "a" ? 3 : -1;
}

// Splits at the first dot, then for materials at the next one: "material.Tint.g" gives the name
// "Tint" and component 1, while "material.Fade" has no second dot and is a float. A second dot
// must be followed by exactly one channel letter. On false, `out` may be partly filled and must
// not be used.
bool ParseProperty(std::string_view text, ParsedProperty& out) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view head = text.substr(0, dot), rest = text.substr(dot + 1);
    if (head == "position" || head == "rotation" || head == "scale") {
        out.kind = head == "position" ? Kind::Position : head == "rotation" ? Kind::Rotation : Kind::Scale;
        out.component = Axis(rest);
        return out.component >= 0;
    }
    if (head == "color") {
        out.kind = Kind::SpriteColor;
        out.component = Channel4(rest);
        return out.component >= 0;
    }
    if (head == "material" && !rest.empty()) {
        const size_t d = rest.find('.');
        if (d == std::string_view::npos) {
            out.kind = Kind::MaterialFloat;
            out.material = rest;
            return true;
        }
        out.kind = Kind::MaterialColor;
        out.material = rest.substr(0, d);
        out.component = Channel4(rest.substr(d + 1));
        return !out.material.empty() && out.component >= 0;
    }
    return false;
}

SceneObject* FindTarget(SceneObject& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    return root.FindChild(path);
}

// Every clip of the controller in playback order: per state its own clip, then its blends' poses.
// `field` is the clip's field path when `withPaths`.
template <class F>
void ForEachClip(const AnimatorController& c, bool withPaths, F&& fn) {
    // This order defines the clip index. Bind numbers the clips by it, and both its pass over the
    // states and SampleState count through states, blends and poses in the same way, so a change
    // of order has to be made in all of them.
    std::string field;
    for (size_t s = 0; s < c.states.size(); ++s) {
        if (withPaths) field = fmt::format("states[{}].clip", s);
        fn(c.states[s].clip, field);
        for (size_t b = 0; b < c.states[s].blends.size(); ++b)
            for (size_t p = 0; p < c.states[s].blends[b].poses.size(); ++p) {
                if (withPaths) field = fmt::format("states[{}].blends[{}].poses[{}].clip", s, b, p);
                fn(c.states[s].blends[b].poses[p].clip, field);
            }
    }
}

// Why a curve on a transform would leave the range of a package's transform values (a key's value,
// or what a tangent adds over its span, the Hermite's own terms), or empty: the loader's rule for
// authored transforms, since beyond it a pose composes to inf - inf, a NaN in the renderer.
std::string RangeProblem(const Curve& curve, double limit, std::string& field) {
    const std::vector<Keyframe>& keys = curve.Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        // Written as a negated comparison so that a NaN, which fails every comparison, is reported
        // too.
        if (!(std::fabs(k.value) <= limit)) {
            field = fmt::format("curve[{}].value", i);
            return fmt::format("{:g} is outside -{:g} to {:g}", k.value, limit, limit);
        }
        if (i + 1 == keys.size()) break;
        const Keyframe& next = keys[i + 1];
        const float span = next.time - k.time;  // as the curve takes it
        // Two finite times can still lie too far apart for a float, such as -3e38 and 3e38. The
        // message subtracts them as doubles, so it can print the real distance.
        if (!std::isfinite(span)) {
            field = fmt::format("curve[{}].time", i + 1);
            return fmt::format("{:g} s after the key before it is beyond a float",
                               double(next.time) - double(k.time));
        }
        if (std::isinf(k.outTangent) || std::isinf(next.inTangent)) continue;  // a step adds nothing
        // The product is taken in double: a tangent of 3e38 over 2 s gives 6e38, which a float
        // could not hold, and the message can show it.
        if (const double rise = double(k.outTangent) * span; !(std::fabs(rise) <= limit)) {
            field = fmt::format("curve[{}].outTangent", i);
            return fmt::format("it rises {:g} to the next key, outside -{:g} to {:g}", rise, limit, limit);
        }
        if (const double rise = double(next.inTangent) * span; !(std::fabs(rise) <= limit)) {
            field = fmt::format("curve[{}].inTangent", i + 1);
            return fmt::format("it rises {:g} from the key before, outside -{:g} to {:g}", rise, limit,
                               limit);
        }
    }
    return {};
}

// Why a curve cannot drive anything on `root`'s hierarchy, or empty.
std::string BindingProblem(SceneObject& root, const AnimationCurveBinding& b, std::string& field) {
    // Tests run from the text outwards: the property's syntax, the object, the component it needs,
    // then the values. Each failure sets `field` relative to the binding. Bind relies on an empty
    // result to mean that the target and its renderer exist.
    ParsedProperty prop;
    if (!ParseProperty(b.property, prop)) {
        field = "property";
        return fmt::format("unknown property '{}'", b.property);
    }
    SceneObject* target = FindTarget(root, b.path);
    if (!target) {
        field = "path";
        return fmt::format("the path '{}' names no child of '{}'", b.path, root.Name());
    }
    if (prop.kind == Kind::SpriteColor && !target->GetComponent<SpriteRenderer>()) {
        field = "property";
        return fmt::format("'{}' has no sprite renderer for '{}'", target->Name(), b.property);
    }
    if ((prop.kind == Kind::MaterialFloat || prop.kind == Kind::MaterialColor) &&
        !target->GetComponent<Renderer>()) {
        field = "property";
        return fmt::format("'{}' has no renderer for '{}'", target->Name(), b.property);
    }
    // Limits apply to transform properties only; 0 marks colours and material values, whose curves
    // are not range-checked.
    const double limit = prop.kind == Kind::Position   ? Transform::MAX_POSITION
                         : prop.kind == Kind::Rotation ? Transform::MAX_EULER_DEGREES
                         : prop.kind == Kind::Scale    ? Transform::MAX_SCALE
                                                       : 0;
    if (limit > 0)
        if (std::string why = RangeProblem(b.curve, limit, field); !why.empty()) return why;
    return {};
}

}  // namespace

void Animator::Check(const Animator& animator, std::vector<AssetProblem>& problems) {
    const AnimatorController* c = animator._controller.get();
    if (!c) return;
    c->Validate("_controller.", problems);
    SceneObject& root = animator.GetSceneObject();
    // The outer field and the one from the helper are joined to one path, for example
    // "_controller.states[0].clip.curves[2].property".
    ForEachClip(*c, true, [&](const AnimationClip& clip, const std::string& field) {
        for (size_t k = 0; k < clip.curves.size(); ++k) {
            std::string sub;
            const std::string why = BindingProblem(root, clip.curves[k], sub);
            if (!why.empty())
                problems.push_back({fmt::format("_controller.{}.curves[{}].{}", field, k, sub), why});
        }
    });
}

void Animator::CheckFields(const Animator& animator, std::vector<std::pair<std::string, std::string>>& out) {
    std::vector<AssetProblem> problems;
    Check(animator, problems);
    for (AssetProblem& p : problems) out.emplace_back(std::move(p.field), std::move(p.message));
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _play = Playback();
}

// ---------------------------------------------------------------- parameters

void Animator::EnsureValues() {
    Playback& p = _play;
    // Compares only the pointer, so changes made inside the same controller object go unnoticed.
    // Its parameter list must not change while an animator uses it, because values are addressed
    // by parameter index.
    if (p.controller == _controller.get()) return;
    p = Playback();
    p.controller = _controller.get();
    if (!p.controller) return;
    // Pushed in parameter order, since a parameter's index also addresses its value. An entry has
    // room for a float, an int and a bool, whichever type the parameter has.
    for (const AnimatorParameter& a : p.controller->parameters)
        p.values.push_back(Value{a.defaultFloat, a.defaultInt, a.defaultBool});
}

// Gives the index of a parameter with this exact type, or -1. It creates the values first, so a
// setter called before the first evaluation already has somewhere to store its value.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool write) {
    EnsureValues();
    const int i = _controller ? _controller->FindParameter(name) : -1;
    if (i >= 0 && _controller->parameters[i].type == type) return i;
    // The list holds names only, so a name that has warned once stays silent even if the next
    // mistake with it is of another kind.
    if (write && std::find(_play.warned.begin(), _play.warned.end(), name) == _play.warned.end()) {
        _play.warned.emplace_back(name);
        const std::string where = "Animator on '" + GetSceneObject().Path() + "': ";
        if (i < 0)
            Log::Warning(fmt::format("{}{} parameter '{}' does not exist", where,
                                     AnimatorParameterTypeName(type), name));
        else
            Log::Warning(fmt::format("{}parameter '{}' is a {}, not a {}", where, name,
                                     AnimatorParameterTypeName(_controller->parameters[i].type),
                                     AnimatorParameterTypeName(type)));
    }
    return -1;
}

// Tells the getters whether values exist for the current controller. The getters are const and
// cannot create them, so on -1 they fall back to the parameter's default, as happens before the
// first setter call or evaluation.
int Animator::ReadParameter(std::string_view name) const {
    if (!_controller || _play.controller != _controller.get()) return -1;
    return _controller->FindParameter(name);
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    // A NaN keeps the value before it: it passes no threshold, so a blend would weigh its poses by NaN
    // (a package's curve tangent of 3e38 overflows to one in a parameter curve).
    if (int i = Parameter(name, AnimatorParameterType::Float, true); i >= 0 && !std::isnan(value))
        _play.values[i].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, true); i >= 0) _play.values[i].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, true); i >= 0) _play.values[i].b = value;
}
// A trigger lives in the bool member, so the If and IfNot conditions test it just as they test a
// Bool.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0) _play.values[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, true); i >= 0) _play.values[i].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    if (!_controller) return 0;
    const int i = _controller->FindParameter(name);
    if (i < 0) return 0;
    return ReadParameter(name) >= 0 ? _play.values[i].f : _controller->parameters[i].defaultFloat;
}
int Animator::GetInteger(std::string_view name) const {
    if (!_controller) return 0;
    const int i = _controller->FindParameter(name);
    if (i < 0) return 0;
    return ReadParameter(name) >= 0 ? _play.values[i].i : _controller->parameters[i].defaultInt;
}
bool Animator::GetBool(std::string_view name) const {
    if (!_controller) return false;
    const int i = _controller->FindParameter(name);
    if (i < 0) return false;
    return ReadParameter(name) >= 0 ? _play.values[i].b : _controller->parameters[i].defaultBool;
}

// ---------------------------------------------------------------- states

std::string_view Animator::CurrentStateName() const {
    // Before playback begins, this names the state that Bind would start in: the default state, or
    // the first one if the default's name is not found.
    if (!_controller || _play.controller != _controller.get() || _play.state < 0) {
        if (!_controller || _controller->states.empty()) return {};
        const int d = _controller->FindState(_controller->defaultState);
        return _controller->states[d < 0 ? 0 : d].name;
    }
    return _controller->states[_play.state].name;
}

std::string_view Animator::NextStateName() const {
    if (!_controller || _play.controller != _controller.get() || _play.next < 0) return {};
    return _controller->states[_play.next].name;
}

bool Animator::IsInTransition() const {
    return _controller && _play.controller == _controller.get() && _play.next >= 0;
}

// Keeps counting past 1: 2.25 means two full plays and a quarter of the third. During a cross-fade
// it refers to the state being left.
float Animator::NormalizedTime() const {
    return _play.controller == _controller.get() ? _play.time : 0;
}

void Animator::Play(std::string_view state) {
    if (!_controller) return;
    EnsureValues();
    const int s = _controller->FindState(state);
    if (s < 0) {
        Log::Warning(fmt::format("Animator on '{}': no state '{}'", GetSceneObject().Path(), state));
        return;
    }
    // Binding must come before the state is set, because Bind ends by selecting the default state
    // and would overwrite the choice.
    if (!_play.bound) Bind();
    // Playing the state that is already current restarts it, and clearing `next` drops a
    // cross-fade in progress.
    _play.state = s;
    _play.time = 0;
    _play.next = -1;
}

// ---------------------------------------------------------------- binding

void Animator::Bind() {
    EnsureValues();
    Playback& p = _play;
    p.bound = true;
    const AnimatorController& c = *_controller;
    SceneObject& root = GetSceneObject();
    ForEachClip(c, false, [&](const AnimationClip& clip, const std::string&) {
        // These pointers lead into the controller's own state lists. The shared pointer keeps the
        // controller alive, but its states, blends and poses must not be added, removed or
        // reallocated during playback.
        p.clips.push_back(&clip);
        p.clipLengths.push_back(clip.Length());
        std::vector<int>& map = p.clipChannels.emplace_back();
        for (const AnimationCurveBinding& b : clip.curves) {
            std::string field;
            const std::string why = BindingProblem(root, b, field);
            if (!why.empty()) {
                Log::Warning(fmt::format("Animator on '{}': {}", root.Path(), why));
                // A refused curve still takes an entry, so that the map lines up with
                // `clip.curves` index by index; AddClip skips the -1.
                map.push_back(-1);
                continue;
            }
            ParsedProperty prop;
            ParseProperty(b.property, prop);
            SceneObject* o = FindTarget(root, b.path);
            int target = -1;
            // Curves on the same object share one target, so that Apply can collect all their
            // components and set each property once.
            for (size_t t = 0; t < p.targets.size(); ++t)
                if (p.targets[t].object.Get() == o) target = int(t);
            if (target < 0) {
                Target t;
                t.object = o;
                t.sprite = o->GetComponent<SpriteRenderer>();
                t.renderer = o->GetComponent<Renderer>();
                t.restEuler = o->GetTransform().LocalEulerAngles();
                p.targets.push_back(t);
                target = int(p.targets.size() - 1);
            }
            Target& t = p.targets[target];
            const Property property = Property(int(prop.kind));
            const int id = prop.material.empty() ? 0 : Shader::PropertyToID(prop.material);
            int found = -1;
            // Clips that drive the same property share a channel. That is what lets blends and
            // cross-fades mix them: if two states both move position.x of one object, their values
            // land in the same slot of both pose arrays.
            for (size_t k = 0; k < p.channels.size(); ++k) {
                const Channel& ch = p.channels[k];
                if (ch.target == target && ch.property == property && ch.component == prop.component &&
                    ch.id == id)
                    found = int(k);
            }
            if (found < 0) {
                // Stays 0 for a material property whose renderer has no material at this point.
                float rest = 0;
                const Transform& tr = o->GetTransform();
                switch (prop.kind) {
                    case Kind::Position:
                        rest = tr.LocalPosition()[prop.component];
                        break;
                    case Kind::Rotation:
                        rest = t.restEuler[prop.component];
                        break;
                    case Kind::Scale:
                        rest = tr.LocalScale()[prop.component];
                        break;
                    case Kind::SpriteColor:
                        rest = t.sprite->GetColor()[prop.component];
                        break;
                    case Kind::MaterialFloat:
                        if (Material* m = t.renderer->GetMaterial()) rest = m->GetFloat(id);
                        break;
                    case Kind::MaterialColor:
                        if (Material* m = t.renderer->GetMaterial()) rest = m->GetColor(id)[prop.component];
                        break;
                }
                // These flags tell Apply which properties to write back. One driven axis is enough
                // to mark the whole vector.
                t.position |= prop.kind == Kind::Position;
                t.rotation |= prop.kind == Kind::Rotation;
                t.scale |= prop.kind == Kind::Scale;
                t.color |= prop.kind == Kind::SpriteColor;
                p.channels.push_back(Channel{target, property, prop.component, id, rest});
                found = int(p.channels.size() - 1);
            }
            map.push_back(found);
        }
    });
    // Walks the states in ForEachClip's order, with `clip` as the running index into the flat clip
    // list.
    int clip = 0;
    for (const AnimatorState& s : c.states) {
        p.stateFirstClip.push_back(clip);
        float length = p.clipLengths[clip];
        ++clip;
        p.stateFirstBlend.push_back(int(p.blendParameter.size()));
        for (const AnimationBlend& b : s.blends) {
            p.blendParameter.push_back(c.FindParameter(b.parameter));
            // A state's length comes from its own clip. If that is 0, the first pose of each blend
            // is tried in turn until one has a length, so an empty clip with a first pose of 0.8 s
            // gives 0.8.
            if (!(length > 0) && !b.poses.empty()) length = p.clipLengths[clip];
            clip += int(b.poses.size());
        }
        // With no length found, 1 is used, because StateRate divides by this value.
        p.stateLengths.push_back(length > 0 ? length : 1);
        p.stateSpeedParameter.push_back(s.speedParameter.empty() ? -1 : c.FindParameter(s.speedParameter));
    }
    p.stateFirstBlend.push_back(int(p.blendParameter.size()));
    for (const AnimatorTransition& t : c.transitions) {
        const int from = c.FindState(t.from);
        // An unknown source must not become -1, or the transition could start from any state.
        p.transitionFrom.push_back(t.from == "*" ? -1 : (from < 0 ? -2 : from));
        p.transitionTo.push_back(c.FindState(t.to));
        for (const AnimatorCondition& cond : t.conditions)
            p.conditionParameter.push_back(c.FindParameter(cond.parameter));
    }
    // Sized once here; sampling and mixing write by channel index and never grow these arrays.
    p.poseA.assign(p.channels.size(), 0);
    p.poseB.assign(p.channels.size(), 0);
    p.base.assign(p.channels.size(), 0);
    const int d = c.FindState(c.defaultState);
    p.state = c.states.empty() ? -1 : (d < 0 ? 0 : d);
}

// ---------------------------------------------------------------- evaluation

float Animator::StateRate(int s) const {
    const Playback& p = _play;
    float rate = _controller->states[s].speed * _speed / p.stateLengths[s];
    if (int sp = p.stateSpeedParameter[s]; sp >= 0) rate *= p.values[sp].f;
    return rate;
}

// Takes at most one transition per call, the first in the controller's order that qualifies, so
// list order is priority.
void Animator::StartTransitions() {
    Playback& p = _play;
    const AnimatorController& c = *_controller;
    size_t condition = 0;
    for (size_t t = 0; t < c.transitions.size(); ++t) {
        const AnimatorTransition& tr = c.transitions[t];
        // The resolved condition parameters lie in one flat list over all transitions, so the
        // counter must move on before any `continue`. If the first transition has two conditions,
        // the second one's start at 2.
        const size_t first = condition;
        condition += tr.conditions.size();
        const int from = p.transitionFrom[t], to = p.transitionTo[t];
        // An any-state transition is skipped when its target is already playing; otherwise it
        // would restart that state for as long as its conditions held. A transition with a named
        // source may lead back to itself.
        if (to < 0 || from == -2 || (from >= 0 ? from != p.state : to == p.state)) continue;
        // With neither a condition nor an exit time there is nothing to wait for, and such a
        // transition does not start at all.
        if (tr.conditions.empty() && !tr.hasExitTime) continue;
        // Exit time is in plays of the state's length, so 0.75 waits for three quarters of the
        // first play. Time is not wrapped, so in forward play the test still passes in later
        // loops.
        if (tr.hasExitTime && p.time < tr.exitTime) continue;
        bool holds = true;
        for (size_t k = 0; k < tr.conditions.size() && holds; ++k) {
            const int param = p.conditionParameter[first + k];
            // An unresolved parameter fails the whole transition. This also keeps -1 from being
            // used as an index when triggers are cleared below.
            if (param < 0) {
                holds = false;
                break;
            }
            const Value& v = p.values[param];
            const bool isInt = c.parameters[param].type == AnimatorParameterType::Int;
            const float x = isInt ? float(v.i) : v.f;
            const float th = tr.conditions[k].threshold;
            switch (tr.conditions[k].mode) {
                case AnimatorConditionMode::If:
                    holds = v.b;
                    break;
                case AnimatorConditionMode::IfNot:
                    holds = !v.b;
                    break;
                case AnimatorConditionMode::Greater:
                    holds = x > th;
                    break;
                case AnimatorConditionMode::Less:
                    holds = x < th;
                    break;
                case AnimatorConditionMode::Equals:
                    // Compares integers, with the threshold rounded to the nearest one: 1.6
                    // matches the value 2.
                    holds = v.i == int(std::lround(th));
                    break;
                case AnimatorConditionMode::NotEqual:
                    holds = v.i != int(std::lround(th));
                    break;
            }
        }
        if (!holds) continue;
        // Triggers are cleared only after all conditions hold, so one that was set early survives
        // until the other conditions are met as well.
        for (size_t k = 0; k < tr.conditions.size(); ++k) {
            const int param = p.conditionParameter[first + k];
            if (c.parameters[param].type == AnimatorParameterType::Trigger) p.values[param].b = false;
        }
        // Without a duration the switch is immediate, and the same evaluation already samples the
        // new state. It also means that a cross-fade never has a zero duration, by which Evaluate
        // would divide.
        if (tr.duration <= 0) {
            p.state = to;
            p.time = 0;
            p.next = -1;
        } else {
            p.next = to;
            p.nextTime = 0;
            p.elapsed = 0;
            p.duration = tr.duration;
        }
        return;
    }
}

void Animator::AddClip(int clip, float time, float weight, std::vector<float>& out, bool replace) {
    Playback& p = _play;
    const AnimationClip& c = *p.clips[clip];
    const float length = p.clipLengths[clip];
    float t = 0;
    // `time` counts plays, so clips of different lengths stay in step when blended. At time 2.25 a
    // looping 2 s clip is read at 0.5 s, while one that does not loop is held at its end.
    // Subtracting the floor also wraps negative times: -0.25 becomes 0.75.
    if (length > 0) t = c.loop ? (time - std::floor(time)) * length : std::clamp(time, 0.0f, 1.0f) * length;
    const std::vector<int>& map = p.clipChannels[clip];
    for (size_t k = 0; k < map.size(); ++k) {
        const int ch = map[k];
        if (ch < 0) continue;
        const float v = c.curves[k].curve.Evaluate(t);
        // Replacing ignores the weight. Otherwise the weighted distance from `base` is added: with
        // base 1, a pose value of 3 at weight 0.75 and one of 5 at 0.25 give 1 + 1.5 + 1 = 3.5. A
        // channel that only one of the poses drives thus moves part of the way from its base
        // value.
        if (replace)
            out[ch] = v;
        else
            out[ch] += weight * (v - p.base[ch]);
    }
}

void Animator::SampleState(int s, float time, std::vector<float>& out) {
    Playback& p = _play;
    // Starting from the rest values is what holds the properties that this state does not drive.
    for (size_t c = 0; c < p.channels.size(); ++c) out[c] = p.channels[c].rest;
    int clip = p.stateFirstClip[s];
    AddClip(clip++, time, 1, out, true);
    const AnimatorState& st = _controller->states[s];
    for (size_t b = 0; b < st.blends.size(); ++b) {
        const AnimationBlend& blend = st.blends[b];
        const int n = int(blend.poses.size());
        const int param = p.blendParameter[p.stateFirstBlend[s] + b];
        if (n == 0) continue;
        // A blend whose parameter was not found is sampled as if the parameter were 0.
        const float x = param >= 0 ? p.values[param].f : 0;
        int i = 0;
        float w = 0;
        // Thresholds must be in ascending order. Values outside them use the first or last pose
        // alone, with `w` left at 0.
        if (n == 1 || x <= blend.poses[0].threshold) {
            i = 0;
        } else if (x >= blend.poses[n - 1].threshold) {
            i = n - 1;
        } else {
            while (i + 1 < n - 1 && x >= blend.poses[i + 1].threshold) ++i;
            // With thresholds 0, 2 and 6 and x = 3, the pair is poses 1 and 2 and w = (3 - 2) / (6
            // - 2) = 0.25. The search moves past equal thresholds, so the divisor is above 0.
            w = (x - blend.poses[i].threshold) / (blend.poses[i + 1].threshold - blend.poses[i].threshold);
        }
        // Both poses are measured against this snapshot, since `out` changes with the first of
        // them. Taking it again for each blend layers a later blend on the result of the earlier
        // ones.
        p.base = out;
        AddClip(clip + i, time, 1 - w, out, false);
        // The test also keeps the index in range: when the last pose is chosen, `w` is 0 and there
        // is no following pose.
        if (w > 0) AddClip(clip + i + 1, time, w, out, false);
        clip += n;
    }
}

// Works in three passes: load the current values into each target, overwrite the driven
// components, then write back. Components without a curve keep their loaded value, so a curve on
// position.x leaves y and z where they are now.
void Animator::Apply(const std::vector<float>& pose) {
    Playback& p = _play;
    for (Target& t : p.targets) {
        SceneObject* o = t.object.Get();
        if (!o) continue;
        t.p = o->GetTransform().LocalPosition();
        // Rotation starts from the angles recorded at binding, not from the current rotation,
        // because Euler angles read back from a quaternion can come out as a different but
        // equivalent triple. Undriven axes are therefore held at their bound angles.
        t.e = t.restEuler;
        t.s = o->GetTransform().LocalScale();
        if (SpriteRenderer* sr = t.sprite.Get()) t.c = sr->GetColor();
    }
    for (size_t k = 0; k < p.channels.size(); ++k) {
        const Channel& ch = p.channels[k];
        Target& t = p.targets[ch.target];
        const float v = pose[k];
        switch (ch.property) {
            case Property::Position:
                t.p[ch.component] = v;
                break;
            case Property::Rotation:
                t.e[ch.component] = v;
                break;
            case Property::Scale:
                t.s[ch.component] = v;
                break;
            case Property::SpriteColor:
                t.c[ch.component] = v;
                break;
            // Material values skip the staging and are set straight away.
            case Property::MaterialFloat:
                if (Renderer* r = t.renderer.Get())
                    if (Material* m = r->GetMaterial()) m->SetFloat(ch.id, v);
                break;
            case Property::MaterialColor:
                if (Renderer* r = t.renderer.Get())
                    if (Material* m = r->GetMaterial()) {
                        // Reads the colour back for each channel, so that setting one component
                        // keeps those already written by earlier channels.
                        Color c = m->GetColor(ch.id);
                        c[ch.component] = v;
                        m->SetColor(ch.id, c);
                    }
                break;
        }
    }
    for (Target& t : p.targets) {
        SceneObject* o = t.object.Get();
        if (!o) continue;
        Transform& tr = o->GetTransform();
        // Properties without a channel are not written at all, which leaves them free for other
        // code to change.
        if (t.position) tr.SetLocalPosition(t.p);
        if (t.rotation) tr.SetLocalRotation(Quaternion::Euler(t.e));
        if (t.scale) tr.SetLocalScale(t.s);
        if (t.color)
            if (SpriteRenderer* sr = t.sprite.Get()) sr->SetColor(t.c);
    }
}

void Animator::Evaluate(float dt) {
    if (!_controller || _controller->states.empty()) return;
    EnsureValues();
    if (!_play.bound) Bind();
    Playback& p = _play;
    // Time advances before transitions are tested, so an exit time reached in this step counts at
    // once.
    p.time += dt * StateRate(p.state);
    // Both states keep running during a cross-fade. When it ends, the new state carries on from
    // the time it has already played instead of starting over.
    if (p.next >= 0) {
        p.nextTime += dt * StateRate(p.next);
        p.elapsed += dt;
        if (p.elapsed >= p.duration) {
            p.state = p.next;
            p.time = p.nextTime;
            p.next = -1;
        }
    }
    // A running cross-fade is not interrupted. If one has just ended above, another may start in
    // the same call.
    if (p.next < 0) StartTransitions();
    SampleState(p.state, p.time, p.poseA);
    if (p.next >= 0) {
        SampleState(p.next, p.nextTime, p.poseB);
        // A transition started in this call has `elapsed` 0 and still shows the old state in full.
        // At 0.1 s of 0.4 s the weight is 0.25, so values of 2 and 6 mix to 3.
        const float w = std::clamp(p.elapsed / p.duration, 0.0f, 1.0f);
        for (size_t c = 0; c < p.poseA.size(); ++c) p.poseA[c] += (p.poseB[c] - p.poseA[c]) * w;
    }
    Apply(p.poseA);
}

void Animator::LateUpdate() {
    Evaluate(Time::DeltaTime());
}

}  // namespace ambient
