#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Renderer;
class SpriteRenderer;

// Plays an animator controller on its object and the object's children: the named parameters pick
// states and transitions, and each frame, after the per-frame hooks and routines, the current
// state's clips and blends (cross-faded into the next state's during a transition) are written to
// the properties their curves name. Properties that a playing state does not drive are held at
// the values they had when the animator first played.
class Animator : public Component {
public:
    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    void SetController(std::shared_ptr<AnimatorController> controller);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Parameters by name. Setting an unknown name, or one of another type, logs a warning (once per
    // name) and changes nothing; reading one gives 0 / false. A NaN float changes nothing either.
    bool HasParameter(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // a trigger reads as set until used
    // Stays set until a transition that tests it starts.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Empty without a controller.
    std::string_view CurrentStateName() const;
    std::string_view NextStateName() const;
    bool IsInTransition() const;
    // Plays of the current state's length since it was entered.
    float NormalizedTime() const;
    // Jumps to the state, with no cross-fade.
    void Play(std::string_view state);

    // Advances by dt seconds, takes a transition whose conditions hold, and writes the pose.
    void Evaluate(float dt);
    void LateUpdate() override;

    // The controller's problems, and its clips' paths and properties against this object's
    // hierarchy, with field paths under "_controller".
    static void Check(const Animator& animator, std::vector<AssetProblem>& problems);
    // The same as (field, message) pairs, for the package loader's check of components.
    static void CheckFields(const Animator& animator,
                            std::vector<std::pair<std::string, std::string>>& problems);

private:
    AMBIENT_REFLECT(Animator);

    enum class Property : unsigned char {
        Position,
        Rotation,
        Scale,
        SpriteColor,
        MaterialFloat,
        MaterialColor
    };
    struct Target {
        Handle<SceneObject> object;
        Handle<SpriteRenderer> sprite;
        Handle<Renderer> renderer;
        Vector3 restEuler;
        bool position = false, rotation = false, scale = false, color = false;
        // Staged while a pose is written.
        Vector3 p, e, s;
        Color c;
    };
    struct Channel {
        int target;
        Property property;
        int component;
        int id;  // material property
        float rest;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // What the animator made from its controller and hierarchy; a copy of the component starts
    // without it and builds its own.
    struct Playback {
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }

        const AnimatorController* controller = nullptr;
        bool bound = false;
        std::vector<Value> values;
        std::vector<Target> targets;
        std::vector<Channel> channels;
        std::vector<const AnimationClip*> clips;  // each state's clip, then its blends' poses
        std::vector<float> clipLengths;
        std::vector<std::vector<int>> clipChannels;  // per clip, per curve: the channel, or -1
        std::vector<int> stateFirstClip;
        std::vector<float> stateLengths;
        std::vector<int> stateSpeedParameter;
        std::vector<int> blendParameter;  // per blend, in state order
        std::vector<int> stateFirstBlend;
        std::vector<int> transitionFrom, transitionTo;  // from: -1 any state, -2 none
        std::vector<int> conditionParameter;            // per condition, in transition order
        std::vector<float> poseA, poseB, base;
        int state = -1, next = -1;
        float time = 0, nextTime = 0, elapsed = 0, duration = 0;
        std::vector<std::string> warned;
    };

    void EnsureValues();
    void Bind();
    int Parameter(std::string_view name, AnimatorParameterType type, bool write);
    int ReadParameter(std::string_view name) const;
    float StateRate(int state) const;
    void StartTransitions();
    void SampleState(int state, float time, std::vector<float>& out);
    void AddClip(int clip, float time, float weight, std::vector<float>& out, bool replace);
    void Apply(const std::vector<float>& pose);

    std::shared_ptr<AnimatorController> _controller;
    float _speed = 1;
    Playback _play;
};

}  // namespace ambient
