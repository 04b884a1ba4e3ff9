#pragma once
#include <chrono>

namespace ambient {

// Holds a frame loop to a frame rate by sleeping until each frame's deadline, so the thread is idle
// between frames rather than spinning. Deadlines follow one another exactly (no drift from the time
// the frame took); a loop that fell more than a frame behind starts afresh instead of racing to
// catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Waits for the next frame at `framesPerSecond`; returns at once for 0 or below (unlimited).
    void Wait(double framesPerSecond);
    void Reset() { _started = false; }

private:
    Clock::time_point _next{};
    bool _started = false;
};

}  // namespace ambient
