/*
 * Paces a loop by sleeping until a stored deadline that moves on by one period per call.
 */
#include "engine/core/FramePacer.h"

#include <thread>

namespace ambient {

void FramePacer::Wait(double framesPerSecond) {
    const Clock::time_point now = Clock::now();
    // Written as a negation so that NaN also counts as unlimited.
    if (!(framesPerSecond > 0)) {
        _started = false;
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    // A first or late call returns without sleeping and counts its deadline from now.
    if (!_started || now > _next + period) {
        _started = true;
        _next = now + period;
        return;
    }
    std::this_thread::sleep_until(_next);
    _next += period;
}

}  // namespace ambient
