#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CollisionListener.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "scenes/butterflies/ButterflyMovementSettings.h"
#include "signal/IState.h"
#include "signal/StateMachine.h"

namespace ambient {

class Animator;
class Rigidbody;

// Where a butterfly steers to and, when it lands, how it sits.
struct ButterflyPose {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
};

// The flight model of one butterfly: a rigid body under gravity whose wings beat in a fixed-step
// cycle (wind-up, flap, glide), with a landing blend onto a target pose and an idle rest there. The
// wing state reaches the animator every frame as "wing" and "lower".
class ButterflyMovement : public Component, public CollisionListener {
public:
    enum class State { Flap = 0, Windup = 1, Glide = 2, Land = 3, Idle = 4 };

    ButterflyMovement();
    ~ButterflyMovement() override;

    void SetTargetPose(const ButterflyPose& pose) { _targetPose = pose; }
    const ButterflyPose& TargetPose() const { return _targetPose; }
    void AssignSettings(std::shared_ptr<ButterflyMovementSettings> settings) {
        _settings = std::move(settings);
    }
    const std::shared_ptr<ButterflyMovementSettings>& Settings() const { return _settings; }
    void AddImpulse(const Vector3& impulse);
    // Throws a landed or landing butterfly into the air; in flight it does nothing.
    void Startle();

    bool CanLand = false;
    Event<ButterflyMovement*> OnArriveAtTarget;
    Event<Vector3, Vector3> OnCollision;  // contact point, contact normal

    State CurrentState() const { return _stateMachine.CurrentState(); }
    float WingPosition() const { return _wingPosition; }
    float LowerPosition() const { return _lowerPosition; }
    float FlapDepth() const { return _flapDepth; }
    const Vector3& TargetPosition() const { return _targetPosition; }
    Rigidbody* Body() const;

    // The flight rules, public so that they can be checked one by one.
    bool ShouldFlap(float& flapDepth);
    void RandomizeTargetPosition();
    Quaternion Rotate(const Quaternion& rotation, bool turn);
    Vector3 UpNoRoll() const;
    void ApplyDragForce(const Vector3& up);
    static float WingPositionToLowerPosition(float wing);
    // n / d for a positive divisor; otherwise the sign of n (0 for 0), as if d were vanishingly
    // small, so a zero tuning value saturates instead of making NaN.
    static float Ratio(float n, float d);
    // Fraction of a phase of `duration` seconds begun at `start`, at least 0; a phase without a
    // positive duration is over at once.
    static float Phase(double now, double start, float duration);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    AMBIENT_REFLECT(ButterflyMovement);

private:
    class ButterflyState;
    class StrokeState;
    class FlapState;
    class WindupState;
    class GlideState;
    class LandState;
    class IdleState;
    friend class ButterflyState;

    void SetState(State state) { _stateMachine.SetState(state); }
    Routine IdleRoutine();

    Handle<Rigidbody> _rigidbody;
    Handle<Animator> _animator;
    StateMachine<State> _stateMachine;
    std::shared_ptr<ButterflyMovementSettings> _settings;
    float _wingPosition = 0.0f;
    float _lowerPosition = 0.0f;
    float _flapDepth = 0.0f;
    Vector3 _targetPosition;
    ButterflyPose _targetPose;

    std::unique_ptr<FlapState> _flap;
    std::unique_ptr<WindupState> _windup;
    std::unique_ptr<GlideState> _glide;
    std::unique_ptr<LandState> _land;
    std::unique_ptr<IdleState> _idle;
};

AMBIENT_ENUM(ButterflyMovement::State, {"Flap", ButterflyMovement::State::Flap},
             {"Windup", ButterflyMovement::State::Windup}, {"Glide", ButterflyMovement::State::Glide},
             {"Land", ButterflyMovement::State::Land}, {"Idle", ButterflyMovement::State::Idle})

}  // namespace ambient
