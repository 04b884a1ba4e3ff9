/*
 * Adds up the time of each phase per frame and formats means, maxima and draw calls into one line.
 */
#include "app/ambient-player/FrameStats.h"

#include <algorithm>

#include <fmt/format.h>

void FrameStats::Phase::Add(double ms) {
    total += ms;
    max = std::max(max, ms);
}

// Every call counts as a frame for all phases, so frames that draw nothing lower the render means
// and set the last draw call count to 0.
void FrameStats::Add(double logicMilliseconds, const ambient_render_stats& render) {
    ++_frames;
    _logic.Add(logicMilliseconds);
    _submit.Add(render.milliseconds);
    _gpuWait.Add(render.gpu_wait_milliseconds);
    _readback.Add(render.readback_milliseconds);
    _encode.Add(render.encode_milliseconds);
    _lastDrawCalls = render.draw_calls;
    _maxDrawCalls = std::max(_maxDrawCalls, render.draw_calls);
}

std::string FrameStats::Summary() const {
    std::string line = fmt::format("frames {}", _frames);
    // Logic times of 2 and 4 ms read "logic 3.00 ms (max 4.00)"; with no frames the mean is 0
    // instead of a division by zero.
    auto phase = [&](const char* name, const Phase& p) {
        fmt::format_to(std::back_inserter(line), "  {} {:.2f} ms (max {:.2f})", name, p.Mean(_frames), p.max);
    };
    phase("logic", _logic);
    phase("submit", _submit);
    phase("gpu wait", _gpuWait);
    phase("readback", _readback);
    phase("encode", _encode);
    fmt::format_to(std::back_inserter(line), "  draw calls {} (max {})", _lastDrawCalls, _maxDrawCalls);
    return line;
}
