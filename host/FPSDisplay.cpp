/*
 * A routine stores the frame rate in count, and LateUpdate draws the latest stored value each
 * frame, so drawing goes on between samples.
 */
#include "host/FPSDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Overlay.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FPSDisplay, [](auto& t) { t.Field("count", &FPSDisplay::count); });

float FPSDisplay::FramesPerSecond(float smoothDeltaTime) {
    // Zero, negative and NaN durations fail the comparison, and isfinite rejects infinity. A
    // duration of 0.02 gives 50.
    return smoothDeltaTime > 0.0f && std::isfinite(smoothDeltaTime) ? 1.0f / smoothDeltaTime : 0.0f;
}

void FPSDisplay::Start() {
    StartRoutine(Sample());
}

Routine FPSDisplay::Sample() {
    for (;;) {
        count = FramesPerSecond(Time::SmoothDeltaTime());
        co_await WaitSeconds(0.1f);
    }
}

void FPSDisplay::LateUpdate() {
    // Drawn after the scene's own overlay calls, so it stays on top of them.
    Overlay::Box(Rect(5, 5, 95, 25), Color(0.5f, 0.5f, 0.5f, 1));
    // Ties go to the even number: both 59.5 and 60.5 show as 60.
    Overlay::Text(Vector2(9, 8), fmt::format("PFPS: {0}", Mathf::RoundHalfEven(count)), Color(0, 0, 0, 1),
                  18);
}

}  // namespace ambient
