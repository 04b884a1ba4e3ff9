/*
 * Animates a fish from the velocity and look direction of its movement component. Each update
 * first checks for a tail flick, then straightens the body bones, and last turns the head, whose
 * motion passes down the chain through counter-rotation of the next bone. Depth and fade changes
 * run as separate routines that write the fish material and the whiskers, at most one of each kind
 * at a time. The depth set by the latest dive request also feeds the tail flick check.
 */
#include "scenes/koi/FishAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/WhiskerAnimator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FishAnimator, [](auto& t) {
    using A = FishAnimator;
    t.Field("_fishMovement", &A::_fishMovement)
        .Field("_whiskers", &A::_whiskers)
        .Field("_bones", &A::_bones)
        .Field("_minSpeed", &A::_minSpeed)
        .Field("_maxSpeed", &A::_maxSpeed)
        .Field("_oscillationAmplitudeMin", &A::_oscillationAmplitudeMin)
        .Field("_oscillationAmplitudeMax", &A::_oscillationAmplitudeMax)
        .Field("_oscillationSpeedMin", &A::_oscillationSpeedMin)
        .Field("_oscillationSpeedMax", &A::_oscillationSpeedMax)
        .Field("_boneRotateSpeedMin", &A::_boneRotateSpeedMin)
        .Field("_boneRotateSpeedMax", &A::_boneRotateSpeedMax)
        .Field("_minFishiness", &A::_minFishiness)
        .Field("_maxFishiness", &A::_maxFishiness)
        .Field("_depthAnimationCurve", &A::_depthAnimationCurve)
        .Field("_tiltAnimationCurve", &A::_tiltAnimationCurve)
        .Field("_spriteRenderer", &A::_spriteRenderer)
        .Field("_tiltAmount", &A::_tiltAmount)
        .Field("_tailRipplePosition", &A::_tailRipplePosition)
        .Field("_tailFlickTurnThreshold", &A::_tailFlickTurnThreshold)
        .Field("_tailFlickForwardThreshold", &A::_tailFlickForwardThreshold)
        .Field("_turnThresholdDuration", &A::_turnThresholdDuration)
        .Field("_velocityThreshold", &A::_velocityThreshold)
        .Field("_depthThreshold", &A::_depthThreshold)
        .Field("_timer", &A::_timer);
});

namespace {
const int DEPTH = Shader::PropertyToID("_Depth");
const int GRADIENT_SKEW = Shader::PropertyToID("_GradientSkew");
const int FADE = Shader::PropertyToID("_Fade");

// The step of a routine that runs from 0 to 1 over `duration`; a duration of 0 or less completes at once.
float Advance(float t, float dt, float duration) {
    // A step of 0.02 over a duration of 0.5 adds 0.04. The cap at exactly 1 is what ends the loops
    // of the routines.
    return duration > 0.0f ? std::min(t + dt / duration, 1.0f) : 1.0f;
}
}  // namespace

Material* FishAnimator::FishMaterial() const {
    Renderer* r = _spriteRenderer.Get();
    return r ? r->GetMaterial() : nullptr;
}

void FishAnimator::Start() {
    // Gives the first update a direction to measure the turn rate against, and serves as the look
    // direction while no movement component is set.
    _currentForward = -GetTransform().Up();
}

void FishAnimator::Update() {
    const float dt = Time::DeltaTime();
    // The turn rate below divides by the step, so a frame without elapsed time is skipped.
    if (dt == 0.0f) return;
    FishMovement* movement = _fishMovement.Get();
    const Vector2 velocity = movement ? movement->Velocity() : Vector2(0.0f, 0.0f);
    const Vector2 lookForward =
        movement ? movement->LookForward() : Vector2(_currentForward.x, _currentForward.y);

    // Position of the current speed between the two limits, from 0 to 1; it drives all the
    // speed-dependent blends below. Equal limits would divide by zero and count as 0.
    const float a = _maxSpeed == _minSpeed
                        ? 0.0f
                        : Mathf::Clamp01((velocity.Magnitude() - _minSpeed) / (_maxSpeed - _minSpeed));
    _turnTimer -= dt;
    const float turnRate = Vector2::Angle(Vector2(_currentForward.x, _currentForward.y), lookForward) / dt;
    // A sharp turn opens a time window, and further sharp turning keeps it at full length.
    if (turnRate > _tailFlickTurnThreshold) _turnTimer = _turnThresholdDuration;
    // The flick needs that window still open while the fish already looks nearly straight ahead,
    // swims fast enough and is shallow enough.
    if (_turnTimer > 0.0f && turnRate < _tailFlickForwardThreshold && a > _velocityThreshold &&
        _depth < _depthThreshold) {
        if (!OnTailFlick.Empty()) {
            const Transform& tail =
                _tailRipplePosition ? _tailRipplePosition->GetTransform() : GetTransform();
            const Vector3 p = tail.Position();
            OnTailFlick.Invoke(Vector2(p.x, p.y));
        }
        // Closing the window limits each turn to one flick, whether or not anyone listens.
        _turnTimer = 0.0f;
    }
    // Must follow the turn rate, which needs the previous direction, and precede the head heading,
    // which needs the new one.
    _currentForward = Vector3(lookForward.x, lookForward.y, 0.0f);

    const size_t n = _bones.size();
    if (n == 0) return;
    const float relax = Mathf::Lerp(_boneRotateSpeedMin, _boneRotateSpeedMax, a);
    const float fishiness = Mathf::Lerp(_minFishiness, _maxFishiness, a);
    // Runs from the tail up and leaves out the head. A correction passed on to the next bone
    // therefore lands on one already handled, and is relaxed only in the next frame. With a single
    // bone the loop does not run, so n - 1 is never a zero divisor.
    for (size_t index = n - 1; index >= 1; --index) {
        SceneObject* bone = _bones[index].Get();
        if (!bone) continue;
        const float p = static_cast<float>(index) / static_cast<float>(n - 1);
        const float z = bone->GetTransform().LocalEulerAngles().z;
        const float delta = Mathf::DeltaAngle(z, 0.0f);
        // Bones nearer the tail straighten more slowly: with five bones and a fishiness of 0.5,
        // index 1 relaxes at 0.875 of the rate and index 4 at 0.5. The clamp stops a long frame
        // from swinging a bone past straight.
        const float k = Mathf::Clamp01(relax * (1.0f - fishiness * p) * dt);
        RotateBone(index, z, z + k * delta);
    }
    // The timer counts wiggle cycles, so the oscillation speeds are cycles per second.
    _timer += Mathf::Lerp(_oscillationSpeedMin, _oscillationSpeedMax, a) * dt;
    // Only the phase matters; keeping it in [0, 1) keeps the wiggle smooth after days of running.
    _timer -= std::floor(_timer);
    const float wave = std::sin(2.0f * Mathf::PI * _timer);
    // Measured from the left, which is the head's zero angle: a fish looking straight down gets
    // 90.
    const float heading =
        Vector2::SignedAngle(Vector2(-1.0f, 0.0f), Vector2(_currentForward.x, _currentForward.y));
    if (SceneObject* head = _bones[0].Get())
        RotateBone(0, head->GetTransform().LocalEulerAngles().z,
                   Mathf::Lerp(_oscillationAmplitudeMin, _oscillationAmplitudeMax, a) * wave + heading);
}

void FishAnimator::RotateBone(size_t index, float old, float z) {
    SceneObject* bone = _bones[index].Get();
    if (!bone) return;
    Transform& t = bone->GetTransform();
    t.SetLocalEulerAngles(Vector3(0.0f, 0.0f, z));
    if (index + 1 < _bones.size())
        if (SceneObject* next = _bones[index + 1].Get()) {
            Transform& nt = next->GetTransform();
            // Turning a bone from 10 to 14 takes 4 off the next one. The last bone has no follower
            // to correct.
            nt.SetLocalEulerAngles(Vector3(0.0f, 0.0f, nt.LocalEulerAngles().z - (z - old)));
        }
}

void FishAnimator::ChangeDepth(float depth, float duration) {
    if (_diveCoroutine.IsRunning()) StopRoutine(_diveCoroutine);
    // Takes the requested depth at once, so the tail flick check goes by where the fish is heading
    // and not by how far the dive has come.
    _depth = depth;
    _diveCoroutine = StartRoutine(DiveRoutine(Mathf::Clamp01(depth), duration));
}

void FishAnimator::Fade(float alpha, float duration) {
    if (_fadeCoroutine.IsRunning()) StopRoutine(_fadeCoroutine);
    _fadeCoroutine = StartRoutine(FadeRoutine(Mathf::Clamp01(alpha), duration));
}

void FishAnimator::SetAlpha(float alpha) {
    // A later fade reads this value back from the material as its starting point.
    if (Material* m = FishMaterial()) m->SetFloat(FADE, Mathf::Clamp01(alpha));
}

Routine FishAnimator::DiveRoutine(float d1, float duration) {
    Material* material = FishMaterial();
    float t = 0.0f;
    // Starting from the depth the material shows now lets a dive that replaces another go on
    // without a jump.
    const float d0 = material ? material->GetFloat(DEPTH) : 0.0f;
    // The sign gives the direction: towards a greater depth the skew is negative, towards a
    // smaller one positive.
    const float maxTilt = d0 < d1 ? -_tiltAmount : _tiltAmount;
    while (t < 1.0f) {
        t = Advance(t, Time::DeltaTime(), duration);
        const float depth = Mathf::Lerp(d0, d1, Mathf::Clamp01(_depthAnimationCurve.Evaluate(t)));
        const float tilt = maxTilt * Mathf::Clamp01(_tiltAnimationCurve.Evaluate(t));
        if (material) {
            material->SetFloat(DEPTH, depth);
            material->SetFloat(GRADIENT_SKEW, tilt);
        }
        for (const Handle<WhiskerAnimator>& w : _whiskers)
            if (WhiskerAnimator* whisker = w.Get()) whisker->SetDepthAndTilt(depth, tilt);
        Transform& own = GetTransform();
        const Vector3 p = own.Position();
        // Depth doubles as the z position, while x and y are re-read each frame so that movement
        // during the dive is kept.
        own.SetPosition(Vector3(p.x, p.y, Mathf::Clamp01(depth)));
        co_await NextFrame();
    }
    _diveCoroutine = RoutineHandle();
}

Routine FishAnimator::FadeRoutine(float a1, float duration) {
    Material* material = FishMaterial();
    float t = 0.0f;
    const float a0 = material ? material->GetFloat(FADE) : 0.0f;
    while (t < 1.0f) {
        t = Advance(t, Time::DeltaTime(), duration);
        // Linear, unlike the dive. The last pass runs with t at 1 and so writes the target alpha
        // itself.
        const float alpha = Mathf::Lerp(a0, a1, t);
        if (material) material->SetFloat(FADE, alpha);
        for (const Handle<WhiskerAnimator>& w : _whiskers)
            if (WhiskerAnimator* whisker = w.Get()) whisker->SetFade(alpha);
        co_await NextFrame();
    }
    _fadeCoroutine = RoutineHandle();
}

}  // namespace ambient
