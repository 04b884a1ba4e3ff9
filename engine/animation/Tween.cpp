/*
 * Steps a value across frames as a coroutine, applying it before each wait and finishing on the
 * target.
 */
#include "engine/animation/Tween.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace ambient {

Routine Tween(float from, float to, float duration, Curve easing, std::function<void(float)> apply) {
    float t = 0;
    while (duration > 0 && t < 1) {
        const float k = easing.Length() > 0 ? easing.Evaluate(t) : t;
        apply(from + (to - from) * k);
        co_await NextFrame();
        // Read after resuming, so the step is the new frame's: duration 2 with 0.5 s frames gives
        // t = 0.25, 0.5, 0.75, 1.
        t = std::min(1.0f, t + Time::DeltaTime() / duration);
    }
    apply(to);
}

}  // namespace ambient
