#pragma once
#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

class Animator;

// A flower's sway in an ever-changing wind, with a harder shake for a while after an impulse; sent
// to the flower's animator as "sway" (0 … 1, 0.5 upright).
class FlowerAnimator : public Component {
public:
    void Impulse();
    // A normal deviate centred in [min, max] with three standard deviations to each end, clamped.
    static float RandomGaussian(float min, float max);

    float Sway() const { return _sway; }
    float Phase() const { return _t; }
    float SwayFrequency() const { return _swayFrequency; }
    float SwayAmplitude() const { return _swayAmplitude; }
    float WindSwayFrequency() const { return _windSwayFrequency; }
    float WindSwayAmplitude() const { return _windSwayAmplitude; }

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(FlowerAnimator);

private:
    Routine WindSwayRoutine();

    Handle<Animator> _animator;
    float _frequencyChangeRate = 0.0f;
    float _amplitudeChangeRate = 0.0f;
    float _minWindSwayFrequency = 0.1f;
    float _maxWindSwayFrequency = 1.0f;
    float _minWindSwayAmplitude = 0.1f;
    float _maxWindSwayAmplitude = 1.0f;
    float _windSwayChangeTime = 0.0f;
    float _minImpulseSwayFrequency = 0.8f;
    float _maxImpulseSwayFrequency = 1.0f;
    float _minImpulseSwayAmplitude = 0.7f;
    float _maxImpulseSwayAmplitude = 1.0f;
    float _impulseEnvelopeTime = 0.0f;
    Curve _impulseEnvelope;
    float _t = 0.0f;
    float _swayFrequency = 0.0f;
    float _swayAmplitude = 0.0f;
    float _windSwayFrequency = 0.0f;
    float _windSwayAmplitude = 0.0f;
    float _impulseSwayFrequency = 0.0f;
    float _impulseSwayAmplitude = 0.0f;
    double _impulseSwayTime = -1000.0;
    float _sway = 0.5f;
};

}  // namespace ambient
