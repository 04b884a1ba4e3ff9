/*
 * Drives one float parameter of the object's Animator by sampling a curve at the current time,
 * wrapped to the period.
 */
#include "engine/animation/AnimatorParameterCurve.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

namespace ambient {

void AnimatorParameterCurve::Update() {
    Animator* animator = GetComponent<Animator>();
    // Written as a negation so that a NaN period is rejected along with zero and negative ones.
    if (!animator || !(_period > 0)) return;
    const double t = std::fmod(Time::Now(), double(_period));
    animator->SetFloat(_parameter, _curve.Evaluate(float(t)));
}

}  // namespace ambient
