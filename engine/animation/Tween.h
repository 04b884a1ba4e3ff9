#pragma once
#include <functional>

#include "engine/core/Curve.h"
#include "engine/routine/Routine.h"

namespace ambient {

// A routine that moves a value from `from` to `to` over `duration` seconds of frame time, handing
// each frame's value to `apply`; `easing` maps the elapsed fraction [0, 1] to the fraction of the
// way (linear when it has no keys). The last value is `to` exactly; a duration of 0 or less gives
// `to` at once.
Routine Tween(float from, float to, float duration, Curve easing, std::function<void(float)> apply);

}  // namespace ambient
