/*
 * Flies one butterfly by ticking a state machine in the fixed step: a glide leads to a wind-up,
 * the wind-up to a flap, and the flap back to a glide, until an arrival with landing allowed leads
 * to the landing and then the idle rest. The states share the wing values, the flap depth and two
 * goals: the target pose set from outside and an aim point scattered around it at each new glide.
 * Strokes and glides steer through forces and velocity, while landing and idling write the pose of
 * a kinematic body directly. The flight rules read the settings unchecked, so a record must be
 * assigned before they are called.
 */
#include "scenes/butterflies/ButterflyMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(ButterflyMovement, [](auto& t) {
    using M = ButterflyMovement;
    // The target pose is not among the registered fields; it reaches the component through
    // SetTargetPose.
    t.Field("_rigidbody", &M::_rigidbody)
        .Field("_animator", &M::_animator)
        .Field("_settings", &M::_settings)
        .Field("_wingPosition", &M::_wingPosition)
        .Field("_lowerPosition", &M::_lowerPosition)
        .Field("_flapDepth", &M::_flapDepth)
        .Field("_targetPosition", &M::_targetPosition)
        .Field("CanLand", &M::CanLand);
});

namespace {

// Height is dropped before normalizing, so the result is a pure compass heading: (3, 4, 4) becomes
// (0.6, 0, 0.8).
Vector3 Flat(Vector3 v) {
    return Vector3(v.x, 0.0f, v.z).Normalized();
}

// A body's pose is only ever written from finite values: a NaN there would poison the physics world.
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// ---- states --------------------------------------------------------------------------------------

class ButterflyMovement::ButterflyState : public IState {
public:
    explicit ButterflyState(ButterflyMovement& owner) : _owner(owner) {}

protected:
    // Dereferences the record unchecked, so a tick asks HasSettings first.
    const ButterflyMovementSettings& Settings() const { return *_owner._settings; }
    bool HasSettings() const { return _owner._settings != nullptr; }
    Rigidbody* Body() const { return _owner._rigidbody.Get(); }
    static double Now() { return Time::Now(); }
    // Forces do not move a kinematic body. Landing and idling switch simulation off so that
    // physics does not fight the poses they write; strokes and glides switch it on again.
    void SetSimulated(bool simulated) const {
        if (Rigidbody* body = Body()) body->SetKinematic(!simulated);
    }
    // Needs settings, since Rotate reads them. With turn set, Rotate also changes the body's
    // velocity, so this does more than write a rotation.
    void RotateBody(bool turn) const {
        Rigidbody* body = Body();
        if (!body) return;
        const Quaternion q = _owner.Rotate(body->Rotation(), turn);
        if (Finite(q)) body->SetRotation(q);
    }
    ButterflyMovement& _owner;
};

// A wing stroke: the wings travel from where they were to a target along the stroke's curve over
// its duration, then the next state takes over. The wind-up raises them without turning; the
// down-stroke turns the body and pushes it along its unbanked up axis.
class ButterflyMovement::StrokeState : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    // The stroke blends from the wing values found here, so it starts without a jump whether a
    // glide, a landing or a rest came before.
    void Enter() override {
        _startTime = Now();
        _startWingPosition = _owner._wingPosition;
        _startLowerPosition = _owner._lowerPosition;
        SetSimulated(true);
    }
    void Tick() override {
        if (!HasSettings()) return;
        const ButterflyMovementSettings& s = Settings();
        const bool down = IsDownStroke();
        const float t = Phase(Now(), _startTime, down ? s.FlapDownDuration : s.FlapUpDuration);
        // The hand-over comes before any wing or force is written, so a stroke without a positive
        // duration passes straight on and adds no push.
        if (t >= 1.0f) {
            _owner.SetState(down ? State::Glide : State::Flap);
            return;
        }
        // One depth serves both halves of a beat: at 0.6 the wind-up raises the wings to 0.6 and
        // the down-stroke takes them to -0.6.
        const float target = down ? -_owner._flapDepth : _owner._flapDepth;
        const Curve& curve = down ? s.DownCurve : s.UpCurve;
        const float stroke = curve.Evaluate(t);
        _owner._wingPosition = Mathf::Lerp(_startWingPosition, target, stroke);
        // In flight this is the lower position of the wings' position; the first stroke after a
        // rest brings the hindwings out of their folded place along with it instead of at once.
        _owner._lowerPosition = Mathf::Lerp(_startLowerPosition, WingPositionToLowerPosition(target), stroke);
        RotateBody(down);
        const Vector3 u = _owner.UpNoRoll();
        _owner.ApplyDragForce(u);
        // The push is repeated on each tick of the down-stroke and grows with the depth: a
        // FlapForce of 10 at depth 0.5 gives 5.
        if (down)
            if (Rigidbody* body = Body()) body->AddForce(u * (s.FlapForce * _owner._flapDepth));
    }
    void Exit() override {}

protected:
    // The answer selects the duration, curve, wing target and following state, and whether the
    // stroke turns and pushes the body.
    virtual bool IsDownStroke() const = 0;

private:
    double _startTime = 0.0;
    float _startWingPosition = 0.0f;
    float _startLowerPosition = 0.0f;
};

class ButterflyMovement::WindupState final : public StrokeState {
public:
    using StrokeState::StrokeState;

private:
    bool IsDownStroke() const override { return false; }
};

class ButterflyMovement::FlapState final : public StrokeState {
public:
    using StrokeState::StrokeState;

private:
    bool IsDownStroke() const override { return true; }
};

// Coasts between beats. Each tick tests for arrival, then for a glide that has lasted too long,
// then for the need to flap; the wings, rotation and drag are updated only when none of these
// changes the state.
class ButterflyMovement::GlideState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    void Enter() override {
        _startTime = Now();
        // A fresh aim point for each glide makes the path wander. The guard is needed because the
        // method reads the settings unchecked.
        if (HasSettings()) _owner.RandomizeTargetPosition();
        SetSimulated(true);
    }
    void Tick() override {
        if (!HasSettings()) return;
        Rigidbody* body = Body();
        if (!body) return;
        const Vector3 position = body->Position();
        // Arrival is measured to the real target pose, not to the scattered aim point the body
        // steers at.
        if (Vector3::Distance(position, _owner._targetPose.position) < Settings().LandRadius) {
            _owner.OnArriveAtTarget.Invoke(&_owner);
            // Read after the event, so a subscriber can allow the landing from within the call.
            // Without permission the glide goes on, and the event fires again on the next gliding
            // tick within the radius.
            if (_owner.CanLand) {
                _owner.SetState(State::Land);
                return;
            }
        }
        // Read after the callback: a subscriber may have swapped the record.
        const ButterflyMovementSettings& s = Settings();
        if (Now() - _startTime > s.MaxGlideDuration) {
            _owner.SetState(State::Windup);
            return;
        }
        // The depth is written straight into the shared field, where the coming wind-up and flap
        // read it.
        if (_owner.ShouldFlap(_owner._flapDepth)) {
            _owner.SetState(State::Windup);
            return;
        }
        // The steepness of the way down: 1 with the aim point straight below, 0.5 when it lies 60
        // degrees off the vertical, 0 when it is level or higher. It picks the wing position
        // between the two glide limits.
        const float k =
            Mathf::Clamp01(Vector3::Dot(Vector3::Down(), (_owner._targetPosition - position).Normalized()));
        _owner._wingPosition = Mathf::MoveTowards(
            _owner._wingPosition, Mathf::Lerp(s.MinGlideWingPosition, s.MaxGlideWingPosition, k),
            s.GlideWingPositionRate * Time::DeltaTime());
        _owner._lowerPosition = WingPositionToLowerPosition(_owner._wingPosition);
        RotateBody(true);
        _owner.ApplyDragForce(_owner.UpNoRoll());
    }
    void Exit() override {}

private:
    double _startTime = 0.0;
};

// Carries the body from the pose it had on entry to the target pose along curves, with physics
// switched off.
class ButterflyMovement::LandState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    void Enter() override {
        _startTime = Now();
        _startWingPosition = _owner._wingPosition;
        SetSimulated(false);
        // The landing heads for the real target, so the scattered aim point is replaced by it.
        _owner._targetPosition = _owner._targetPose.position;
        if (Rigidbody* body = Body()) {
            _startPosition = body->Position();
            _startRotation = body->Rotation();
        }
    }
    void Tick() override {
        if (!HasSettings()) return;
        const ButterflyMovementSettings& s = Settings();
        const float t = Phase(Now(), _startTime, s.LandDuration);
        // Leaves without writing the final pose; the idle state's tick puts the body exactly on
        // the target.
        if (t >= 1.0f) {
            _owner.SetState(State::Idle);
            return;
        }
        // The wings come from wherever the last stroke left them and join the landing's curve over
        // the first part of the landing, rather than jumping to its start.
        const float join = Mathf::SmoothStep(0.0f, 1.0f, t / LAND_WING_JOIN);
        // At t = 0.15 the join is 0.5, halfway between the old wing position and the curve; at t =
        // 0.3 the curve has taken over.
        _owner._wingPosition = Mathf::Lerp(_startWingPosition, s.LandWingPositionCurve.Evaluate(t), join);
        // The factor folds the hindwings towards the 0 that the idle state sets on entry: a wing
        // position of 0 gives 0.5 in flight but 0.25 halfway through the landing.
        _owner._lowerPosition = (1.0f - t) * WingPositionToLowerPosition(_owner._wingPosition);
        Rigidbody* body = Body();
        if (!body) return;
        const Vector3 p =
            Vector3::Lerp(_startPosition, _owner._targetPose.position, s.LandPositionCurve.Evaluate(t));
        // The share is clamped so that a curve overshooting 1 cannot turn the body past the target
        // rotation.
        const Quaternion q = Quaternion::Slerp(_startRotation, _owner._targetPose.rotation,
                                               Mathf::Clamp01(s.LandRotationCurve.Evaluate(t)));
        // Position and rotation are tested separately, so a bad value in one does not hold back
        // the other.
        if (Finite(p)) body->SetPosition(p);
        if (Finite(q)) body->SetRotation(q);
    }
    void Exit() override {}

private:
    static constexpr float LAND_WING_JOIN = 0.3f;  // share of the landing
    double _startTime = 0.0;
    float _startWingPosition = 0.0f;
    Vector3 _startPosition;
    Quaternion _startRotation = Quaternion::Identity();
};

// Holds the body on the target pose from the fixed step while a routine moves the wings.
class ButterflyMovement::IdleState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    void Enter() override {
        SetSimulated(false);
        _owner._lowerPosition = 0.0f;
        _routine = _owner.StartRoutine(_owner.IdleRoutine());
    }
    void Tick() override {
        Rigidbody* body = Body();
        if (!body) return;
        // Written on every tick, so a resting butterfly follows a target pose that is changed
        // under it.
        if (Finite(_owner._targetPose.position)) body->SetPosition(_owner._targetPose.position);
        if (Finite(_owner._targetPose.rotation)) body->SetRotation(_owner._targetPose.rotation);
    }
    void Exit() override {
        // The routine loops without end. Left running, it would go on writing the wing position
        // while the strokes and glides write it too.
        if (_routine) _owner.StopRoutine(_routine);
        _routine = {};
    }

private:
    RoutineHandle _routine;
};

// ---- the component -------------------------------------------------------------------------------

ButterflyMovement::ButterflyMovement()
    : _flap(std::make_unique<FlapState>(*this)),
      _windup(std::make_unique<WindupState>(*this)),
      _glide(std::make_unique<GlideState>(*this)),
      _land(std::make_unique<LandState>(*this)),
      _idle(std::make_unique<IdleState>(*this)) {
    // The machine is handed plain pointers; the component's unique_ptr members own the states, and
    // each state refers back to the component.
    _stateMachine.AddState(State::Flap, _flap.get());
    _stateMachine.AddState(State::Windup, _windup.get());
    _stateMachine.AddState(State::Glide, _glide.get());
    _stateMachine.AddState(State::Land, _land.get());
    _stateMachine.AddState(State::Idle, _idle.get());
}

// Defined here because unique_ptr can delete the nested state classes only where they are complete
// types.
ButterflyMovement::~ButterflyMovement() = default;

Rigidbody* ButterflyMovement::Body() const {
    return _rigidbody.Get();
}

float ButterflyMovement::Ratio(float n, float d) {
    // The quotient itself is not limited: Ratio(6, 3) is 2, so a caller that needs a share must
    // clamp it. A NaN divisor fails the test and takes the sign path.
    if (d > 0.0f) return n / d;
    return n > 0.0f ? 1.0f : (n < 0.0f ? -1.0f : 0.0f);
}

float ButterflyMovement::Phase(double now, double start, float duration) {
    // The negated test also catches a NaN duration, which counts as over.
    if (!(duration > 0.0f)) return 1.0f;
    // The times are subtracted as doubles and narrowed only afterwards, which keeps short phases
    // exact late in a long run. The result may exceed 1; callers test for t >= 1.
    return std::max(static_cast<float>((now - start) / duration), 0.0f);
}

// Maps the wing range -1 to 1 onto 0 to 1: -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75. Values
// outside the range are clamped.
float ButterflyMovement::WingPositionToLowerPosition(float wing) {
    return Mathf::Clamp01((wing + 1.0f) * 0.5f);
}

void ButterflyMovement::AddImpulse(const Vector3& impulse) {
    if (Rigidbody* body = Body()) body->AddForce(impulse, ForceMode::Impulse);
}

void ButterflyMovement::Startle() {
    const State state = CurrentState();
    if (state != State::Idle && state != State::Land) return;
    Rigidbody* body = Body();
    // Must come before the impulse, since a resting or landing body is kinematic and would not
    // respond to it.
    if (body) body->SetKinematic(false);
    // Without settings the strength is 0, yet the butterfly still leaves its rest through the
    // state change below.
    const float m = _settings ? Random::Range(_settings->MinStartleForce, _settings->MaxStartleForce) : 0.0f;
    if (body) {
        const Vector3 up = body->Rotation() * Vector3::Up();
        // A random direction between the body's own up axis and the world's, so a butterfly
        // sitting at a slant is thrown partly away from its seat.
        const Vector3 direction = Vector3::Slerp(up, Vector3::Up(), Random::Value());
        body->AddForce(direction * m, ForceMode::Impulse);
    }
    SetState(State::Windup);
}

// Decides whether a beat is due and how deep it is. The depth is written on each path, including 0
// when no beat is needed.
bool ButterflyMovement::ShouldFlap(float& flapDepth) {
    const ButterflyMovementSettings& s = *_settings;
    Rigidbody* body = Body();
    const Vector3 position = body ? body->Position() : GetTransform().Position();
    const float dy = _targetPosition.y - position.y;
    // A depth is a share of a full beat; a package's 3e38 would beat the body to infinity.
    const float minDepth = Mathf::Clamp01(s.MinFlapDepth);
    if (dy > 0.0f) {
        // The depth grows with the missing height: with a minimum of 0.2 and a full-depth distance
        // of 2, being 1 below the aim point gives 0.2 + 0.8 * 0.5 = 0.6.
        flapDepth = minDepth + (1.0f - minDepth) * Mathf::Clamp01(Ratio(dy, s.YDistanceForMaxFlapDepth));
        return true;
    }
    const Vector3 velocity = body ? body->Velocity() : Vector3();
    const Vector3 forward = body ? body->Rotation() * Vector3::Forward() : Vector3::Forward();
    // At or above the aim point a beat is still due when the body falls too fast or drifts
    // backwards against its heading. No height is missing to measure the depth by, so it is drawn
    // at random.
    if (velocity.y < -s.MaxFallSpeed || Vector3::Dot(Flat(forward), velocity) < 0.0f) {
        flapDepth = minDepth + (1.0f - minDepth) * Random::Value();
        return true;
    }
    flapDepth = 0.0f;
    return false;
}

// Builds the aim point in three steps: lift the target, limit the steepness of the way there, then
// scatter the result.
void ButterflyMovement::RandomizeTargetPosition() {
    const ButterflyMovementSettings& s = *_settings;
    Rigidbody* body = Body();
    const Vector3 position = body ? body->Position() : GetTransform().Position();
    const Quaternion rotation = body ? body->Rotation() : GetTransform().Rotation();
    const Vector3 p = _targetPose.position;
    const float d = Vector3::Distance(p, position);
    // For a decay between 0 and 1 the lift fades on approach: with an offset of 2 and a decay of
    // 0.5 it is 1.75 at distance 3, 1 at distance 1 and 0 at the target.
    Vector3 b = p + Vector3::Up() * (s.VerticalOffset * (1.0f - std::pow(s.VerticalOffsetDecay, d)));
    const float a = Vector3::Angle(Vector3::Up(), b - position);
    // An angle of 90 degrees from up is level flight, so the difference is the slope of the path.
    // A path that is too steep gets a new point at the same height, placed along the body's
    // heading: climbing 3 with a limit of 45 degrees puts it 3 ahead.
    if (std::fabs(90.0f - a) > s.MaxApproachAngle) {
        const float dy = b.y - position.y;
        const float h = dy * std::tan((90.0f - s.MaxApproachAngle) * Mathf::Deg2Rad);
        b = position + Flat(rotation * Vector3::Forward()) * h + Vector3(0.0f, dy, 0.0f);
    }
    // The scatter also shrinks to nothing at the target: at distance 2, with an offset and a decay
    // of 0.5 each, its radius is 2 * 0.5 * 0.75 = 0.75.
    _targetPosition =
        b + Random::InsideUnitSphere() * (d * s.RandomOffset * (1.0f - std::pow(s.RandomOffsetDecay, d)));
}

// Returns the next rotation, with each angle moving at a limited speed. When turning it also
// changes the body's velocity, so calling it twice in a step turns the flight path twice.
Quaternion ButterflyMovement::Rotate(const Quaternion& rotation, bool turn) {
    const ButterflyMovementSettings& s = *_settings;
    Rigidbody* body = Body();
    const Vector3 position = body ? body->Position() : GetTransform().Position();
    const float dt = Time::DeltaTime();
    const Vector3 up = Vector3::Up();
    const Vector3 target = Flat((_targetPosition - position).Normalized());
    const Vector3 forward = Flat(rotation * Vector3::Forward());
    const Vector3 e = rotation.EulerAngles();
    float yaw = e.y, roll = e.z;
    Vector3 velocity = body ? body->Velocity() : Vector3();
    if (turn) {
        // The bank follows the angle still to turn: 30 degrees off with TurnAngleForMaxBank at 60
        // asks for half of MaxBankAngle, and 60 or more for all of it.
        const float bankTarget =
            s.MaxBankAngle *
            Mathf::Clamp(Ratio(Vector3::SignedAngle(target, forward, up), s.TurnAngleForMaxBank), -1.0f,
                         1.0f);
        roll = Mathf::MoveTowardsAngle(e.z, bankTarget, s.BankAngularSpeed * dt);
        const float heading = Vector3::SignedAngle(Vector3::Forward(), target, up);
        yaw = Mathf::MoveTowardsAngle(e.y, heading, s.TurnAngularSpeed * dt);
        // The velocity swings by the same yaw step as the body, so the butterfly flies where it
        // faces instead of sliding sideways. DeltaAngle takes the short way round: from 350 to 10
        // degrees is 20.
        velocity = Quaternion::AngleAxis(Mathf::DeltaAngle(e.y, yaw), up) * velocity;
        if (body && Finite(velocity) && !body->IsKinematic()) body->SetVelocity(velocity);
    }
    // The speed still missing along the heading. It sets the pitch, because a tilted up axis turns
    // part of each flap's push into forward or backward thrust.
    const Vector3 diff = target * s.TargetForwardSpeed - Vector3::Project(velocity, forward);
    const float dir = Vector3::Dot(forward, diff.Normalized()) >= 0.0f ? 1.0f : -1.0f;
    const float tilt = dir > 0.0f ? s.MaxForwardTilt : -s.MaxBackwardTilt;
    // Facing the target with a wanted speed of 2, a standstill gives the full forward tilt and a
    // speed of 1 half of it; a speed of 3 gives half the backward tilt.
    const float pitchTarget = Mathf::Lerp(0.0f, tilt, Ratio(diff.Magnitude(), s.TargetForwardSpeed));
    const float pitch = Mathf::MoveTowardsAngle(e.x, pitchTarget, s.TiltAngularSpeed * dt);
    // Without a turn, yaw and roll are the angles read at the start, so a wind-up changes only the
    // pitch.
    return Quaternion::Euler(pitch, yaw, roll);
}

// Keeps pitch and yaw but drops the roll, so banking in a turn does not push the body sideways.
Vector3 ButterflyMovement::UpNoRoll() const {
    Rigidbody* body = Body();
    const Quaternion rotation = body ? body->Rotation() : GetTransform().Rotation();
    const Vector3 e = rotation.EulerAngles();
    return Quaternion::Euler(e.x, e.y, 0.0f) * Vector3::Up();
}

void ButterflyMovement::ApplyDragForce(const Vector3& up) {
    Rigidbody* body = Body();
    if (!body) return;
    // Spread wings brake most: the factor is 1 at wing position 0, about 0.71 at 0.5 either way,
    // and 0 at 1 or -1.
    const float w = std::cos(Mathf::PI / 2.0f * std::min(std::fabs(_wingPosition), 1.0f));
    const Vector3 bodyUp = body->Rotation() * Vector3::Up();
    // The velocity is normalized, so the force depends on the direction of motion and not on
    // speed. Falling straight down with the body upright gives DragCoeff * w upwards.
    const Vector3 force =
        up * (_settings->DragCoeff * w * -Vector3::Dot(body->Velocity().Normalized(), bodyUp));
    if (Finite(force)) body->AddForce(force);
}

// Moves the wings to a random position, holds them there for a random time and starts over, until
// the idle state stops it on exit.
Routine ButterflyMovement::IdleRoutine() {
    while (true) {
        if (!_settings) {
            co_await NextFrame();
            continue;
        }
        float t = 0.0f;
        const float duration =
            Random::Range(_settings->MinIdleAnimateDuration, _settings->MaxIdleAnimateDuration);
        const float from = _wingPosition;
        const float to = Random::Range(_settings->MinIdleWingPosition, _settings->MaxIdleWingPosition);
        // The curve is still evaluated at t = 1 before the loop ends, so each movement reaches its
        // end value.
        while (t < 1.0f) {
            // A movement without a positive duration is made at once.
            t = duration > 0.0f ? Mathf::MoveTowards(t, 1.0f, Time::DeltaTime() / duration) : 1.0f;
            _wingPosition = Mathf::Lerp(from, to, _settings->IdleWingPositionCurve.Evaluate(t));
            co_await NextFrame();
        }
        co_await WaitSeconds(Random::Range(_settings->MinIdleHoldDuration, _settings->MaxIdleHoldDuration));
    }
}

void ButterflyMovement::Start() {
    // Starting with a glide lets the first ticks judge the height and choose a flap depth before
    // any stroke.
    SetState(State::Glide);
}

void ButterflyMovement::Update() {
    if (Animator* animator = _animator.Get()) {
        animator->SetFloat("wing", _wingPosition);
        animator->SetFloat("lower", _lowerPosition);
    }
}

void ButterflyMovement::FixedUpdate() {
    // The states add forces and set body poses, so they advance with the physics step and not with
    // the drawn frame.
    _stateMachine.Tick();
}

void ButterflyMovement::OnCollisionEnter(const Collision& collision) {
    // The movement itself does not react to contacts; it passes them on, whatever state it is in.
    if (OnCollision.Empty()) return;
    // A notification without a contact (no normal, or no finite point) has nothing to pass on.
    if (!Finite(collision.point) || !Finite(collision.normal) ||
        Vector3::Dot(collision.normal, collision.normal) == 0.0f)
        return;
    OnCollision.Invoke(collision.point, collision.normal);
}

}  // namespace ambient
