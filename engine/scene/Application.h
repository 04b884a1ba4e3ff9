#pragma once

namespace ambient {

// Frame pacing the current runtime asks of whoever drives its frames (the player's window, a host
// through the C API). The runtime itself never waits: its clock is injected.
class Application {
public:
    static constexpr int UNLIMITED = -1;

    // Frames per second; UNLIMITED (the default) when frames may come as fast as they are made.
    static int TargetFrameRate();
    // Values of 0 or below mean unlimited.
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace ambient
