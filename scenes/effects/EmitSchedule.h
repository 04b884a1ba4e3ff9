#pragma once
#include "engine/core/Time.h"

namespace ambient {

// A repeating call on the scene clock: first after a delay, then every interval, catching up on
// intervals a long frame skipped (one call per frame when the interval is not positive).
class EmitSchedule {
public:
    static double First(double delay) { return Time::Now() + delay; }

    template <class F>
    static void Run(double& next, float interval, F&& call) {
        const double now = Time::Now();
        if (now < next) return;
        if (!(interval > 0)) {
            call();
            next = now;
            return;
        }
        // Bounded, so that a stalled frame of minutes does not replay thousands of emissions.
        for (int i = 0; i < 16 && now >= next; ++i) {
            call();
            next += interval;
        }
        if (now >= next) next = now + interval;
    }
};

}  // namespace ambient
