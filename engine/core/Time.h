#pragma once
#include <cstdint>

#include "engine/core/Clock.h"

namespace ambient {

// Reads of the clock the runtime has made current on this thread (each runtime has its own clock).
// Without one, a default clock at time zero answers.
class Time {
public:
    static void SetCurrent(Clock* clock);
    static Clock* Current();

    static double Now();
    static float DeltaTime();
    static float FixedDeltaTime();
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float TimeScale();
    static std::uint64_t FrameCount();
    static bool InFixedStep();
    static std::int64_t WallClockMilliseconds();
    static TimeOfDay LocalTimeOfDay();

private:
    static const Clock& Read();
};

}  // namespace ambient
