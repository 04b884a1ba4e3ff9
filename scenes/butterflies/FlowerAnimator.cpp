/*
 * Drives one flower's sway value from two sources, wind and impulse. WindSwayRoutine keeps gliding
 * the wind's frequency and amplitude to new random targets, while Impulse draws a stronger pair
 * and notes the time. Each Update blends the two pairs by the impulse envelope, moves the actual
 * sway toward the blend at a limited rate, advances the phase and hands the result to the
 * animator.
 */
#include "scenes/butterflies/FlowerAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FlowerAnimator, [](auto& t) {
    using F = FlowerAnimator;
    t.Field("_animator", &F::_animator)
        .Field("_frequencyChangeRate", &F::_frequencyChangeRate)
        .Field("_amplitudeChangeRate", &F::_amplitudeChangeRate)
        .Field("_minWindSwayFrequency", &F::_minWindSwayFrequency)
        .Field("_maxWindSwayFrequency", &F::_maxWindSwayFrequency)
        .Field("_minWindSwayAmplitude", &F::_minWindSwayAmplitude)
        .Field("_maxWindSwayAmplitude", &F::_maxWindSwayAmplitude)
        .Field("_windSwayChangeTime", &F::_windSwayChangeTime)
        .Field("_minImpulseSwayFrequency", &F::_minImpulseSwayFrequency)
        .Field("_maxImpulseSwayFrequency", &F::_maxImpulseSwayFrequency)
        .Field("_minImpulseSwayAmplitude", &F::_minImpulseSwayAmplitude)
        .Field("_maxImpulseSwayAmplitude", &F::_maxImpulseSwayAmplitude)
        .Field("_impulseEnvelopeTime", &F::_impulseEnvelopeTime)
        .Field("_impulseEnvelope", &F::_impulseEnvelope)
        .Field("_t", &F::_t)
        .Field("_swayFrequency", &F::_swayFrequency)
        .Field("_swayAmplitude", &F::_swayAmplitude)
        .Field("_windSwayFrequency", &F::_windSwayFrequency)
        .Field("_windSwayAmplitude", &F::_windSwayAmplitude)
        .Field("_impulseSwayFrequency", &F::_impulseSwayFrequency)
        .Field("_impulseSwayAmplitude", &F::_impulseSwayAmplitude)
        .Field("_impulseSwayTime", &F::_impulseSwayTime);
});

namespace {
constexpr float TWO_PI = 2.0f * Mathf::PI;
}

float FlowerAnimator::RandomGaussian(float min, float max) {
    float u, v, s;
    // s = 0 would make ln(s) / s undefined: draw again, as for s ≥ 1.
    do {
        // Polar method: points are drawn in the square from −1 to 1 and kept only inside the unit
        // circle, which makes z below a standard normal deviate.
        u = 2.0f * Random::Value() - 1.0f;
        v = 2.0f * Random::Value() - 1.0f;
        s = u * u + v * v;
    } while (s >= 1.0f || s == 0.0f);
    const float z = u * std::sqrt(-2.0f * std::log(s) / s);
    // For 0.1 … 1.0 the centre is 0.55 and one deviation 0.15, so z = 1 gives 0.70, while z = 4
    // would give 1.15 and is clamped to 1.0.
    const float m = (min + max) / 2.0f;
    return Mathf::Clamp(m + z * (max - m) / 3.0f, min, max);
}

void FlowerAnimator::Impulse() {
    // Restarts the envelope even if an earlier impulse is still running. The sway does not jump,
    // because Update only moves toward the new values at its limited rate.
    _impulseSwayTime = Time::Now();
    _impulseSwayFrequency = RandomGaussian(_minImpulseSwayFrequency, _maxImpulseSwayFrequency);
    _impulseSwayAmplitude = RandomGaussian(_minImpulseSwayAmplitude, _maxImpulseSwayAmplitude);
}

void FlowerAnimator::Start() {
    // Must come before the routine starts, as its first glide begins from these fields.
    _windSwayFrequency = RandomGaussian(_minWindSwayFrequency, _maxWindSwayFrequency);
    _windSwayAmplitude = RandomGaussian(_minWindSwayAmplitude, _maxWindSwayAmplitude);
    StartRoutine(WindSwayRoutine());
}

void FlowerAnimator::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) Impulse();
    const float dt = Time::DeltaTime();
    // Without an envelope length an impulse is over as soon as it starts.
    const float elapsed = static_cast<float>(Time::Now() - _impulseSwayTime);
    const float course = _impulseEnvelopeTime > 0.0f ? Mathf::Clamp01(elapsed / _impulseEnvelopeTime) : 1.0f;
    // 0 means wind alone, 1 the impulse alone.
    const float e = Mathf::Clamp01(_impulseEnvelope.Evaluate(course));
    // Rates are speeds: below 0 they would push away from the target without end (to infinity, then
    // NaN, from a package's -3e38), so they stop the change instead.
    _swayFrequency =
        Mathf::MoveTowards(_swayFrequency, Mathf::Lerp(_windSwayFrequency, _impulseSwayFrequency, e),
                           std::max(_frequencyChangeRate, 0.0f) * dt);
    _swayAmplitude =
        Mathf::MoveTowards(_swayAmplitude, Mathf::Lerp(_windSwayAmplitude, _impulseSwayAmplitude, e),
                           std::max(_amplitudeChangeRate, 0.0f) * dt);
    // The phase wraps, so a float that grows for days never loses the step of a frame.
    _t = std::fmod(_t + dt * TWO_PI * _swayFrequency, TWO_PI);
    // fmod keeps the sign of its input, so a negative frequency can leave the phase below 0: −0.1
    // becomes about 6.18.
    if (_t < 0.0f) _t += TWO_PI;
    // Maps the sine to a range around 0.5: an amplitude of 0.4 swings between 0.3 and 0.7.
    _sway = _swayAmplitude * std::sin(_t) * 0.5f + 0.5f;
    if (Animator* animator = _animator.Get()) animator->SetFloat("sway", _sway);
}

Routine FlowerAnimator::WindSwayRoutine() {
    while (true) {
        // Starting from the current values joins each glide to the end of the last without a jump.
        const float fromF = _windSwayFrequency, fromA = _windSwayAmplitude;
        const float toF = RandomGaussian(_minWindSwayFrequency, _maxWindSwayFrequency);
        const float toA = RandomGaussian(_minWindSwayAmplitude, _maxWindSwayAmplitude);
        float u = 0.0f;
        // u starts at 0, so each pass waits at least one frame and the endless outer loop cannot
        // block. With a change time of 4 and frames of 0.02, a glide takes about 200 frames.
        while (u < 1.0f) {
            // Without a change time the new wind is there at once.
            u = _windSwayChangeTime > 0.0f
                    ? Mathf::MoveTowards(u, 1.0f, Time::DeltaTime() / _windSwayChangeTime)
                    : 1.0f;
            _windSwayFrequency = Mathf::Lerp(fromF, toF, u);
            _windSwayAmplitude = Mathf::Lerp(fromA, toA, u);
            co_await NextFrame();
        }
    }
}

}  // namespace ambient
