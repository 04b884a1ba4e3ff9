#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

class FishMovement;
class Material;
class Renderer;
class WhiskerAnimator;

// A koi's body language: the head swings towards where the fish looks and wiggles with speed, the
// body follows with a lag, dives and fades drive the fish material, and a sharp turn followed by a
// straight dash near the surface is reported as a tail flick.
class FishAnimator : public Component {
public:
    FishAnimator() = default;
    void ChangeDepth(float depth, float duration);
    void Fade(float alpha, float duration);
    void SetAlpha(float alpha);
    float Depth() const { return _depth; }
    bool IsDiving() const { return _diveCoroutine.IsRunning(); }
    bool IsFading() const { return _fadeCoroutine.IsRunning(); }

    Event<Vector2> OnTailFlick;

    Material* FishMaterial() const;

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(FishAnimator);

private:
    // Turns a bone from `old` (its angle now) to `z` and the next one back by as much, so the bones
    // behind keep their heading.
    void RotateBone(size_t index, float old, float z);
    Routine DiveRoutine(float targetDepth, float duration);
    Routine FadeRoutine(float targetAlpha, float duration);

    Handle<FishMovement> _fishMovement;
    std::vector<Handle<WhiskerAnimator>> _whiskers;
    std::vector<Handle<SceneObject>> _bones;
    float _minSpeed = 0.0f;
    float _maxSpeed = 1.0f;
    float _oscillationAmplitudeMin = 8.0f;
    float _oscillationAmplitudeMax = 20.0f;
    float _oscillationSpeedMin = 1.0f;
    float _oscillationSpeedMax = 3.0f;
    float _boneRotateSpeedMin = 3.0f;
    float _boneRotateSpeedMax = 15.0f;
    float _minFishiness = 0.5f;
    float _maxFishiness = 0.5f;
    Curve _depthAnimationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Curve _tiltAnimationCurve;
    Handle<Renderer> _spriteRenderer;
    float _tiltAmount = 0.0f;
    Handle<SceneObject> _tailRipplePosition;
    float _tailFlickTurnThreshold = 0.0f;
    float _tailFlickForwardThreshold = 0.0f;
    float _turnThresholdDuration = 0.0f;
    float _velocityThreshold = 0.0f;
    float _depthThreshold = 0.0f;

    Vector3 _currentForward{0.0f, -1.0f, 0.0f};
    float _timer = 0.0f;
    RoutineHandle _diveCoroutine;
    RoutineHandle _fadeCoroutine;
    float _turnTimer = 0.0f;
    float _depth = 0.0f;
};

}  // namespace ambient
