/*
 * Sets an animator trigger again and again from one endless routine, which Start launches and
 * which ends when the component is found inactive.
 */
#include "scenes/tiles/RandomAnimationTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RandomAnimationTrigger, [](auto& t) {
    t.Field("trigger", &RandomAnimationTrigger::trigger)
        .Field("minDelay", &RandomAnimationTrigger::minDelay)
        .Field("maxDelay", &RandomAnimationTrigger::maxDelay);
});

void RandomAnimationTrigger::Start() {
    StartRoutine(Run());
}

Routine RandomAnimationTrigger::Run() {
    // With delays of 4 to 10 the first wait is 0 to 6 s, later ones 4 to 10 s.
    float wait = Random::Range(0.0f, maxDelay - minDelay);
    while (IsActiveAndEnabled()) {
        co_await WaitSeconds(wait);
        // Checked again because the component may have been switched off during the wait.
        if (!IsActiveAndEnabled()) co_return;
        if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(trigger);
        ++_fired;
        wait = Random::Range(minDelay, maxDelay);
    }
}

}  // namespace ambient
