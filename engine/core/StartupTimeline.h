#pragma once
#include <string>
#include <string_view>

namespace ambient {

// When the steps of getting a first frame on screen happened, in milliseconds since the process
// started (dynamic linking included), so start-up time can be read phase by phase. Process-wide:
// the process starts once, whatever runtimes it makes. Each phase keeps its first mark; marks from
// any thread.
class StartupTimeline {
public:
    static void Mark(std::string_view phase);
    // "phase 12 ms, phase 40 ms, ..." in the order they happened; empty before the first mark.
    static std::string Summary();
    // Forgets every mark (tests).
    static void Reset();
    // Milliseconds since the process started. The kernel keeps the start in clock ticks (10 ms),
    // rounded down, so the figure errs long by up to a tick, never short; -1 when unreadable.
    static double MillisecondsSinceProcessStart();
};

}  // namespace ambient
