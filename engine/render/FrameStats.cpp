/*
 * Gathers timings frame by frame and prints them as one line. Each Add counts a frame and feeds
 * its logic time and four render times into running totals and peaks, from which Summary derives
 * the means.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>

#include <fmt/format.h>

namespace ambient {

void FrameStats::Phase::Add(double ms) {
    total += ms;
    max = std::max(max, ms);
}

void FrameStats::Add(double logicMilliseconds, const RenderStats& render) {
    ++_frames;
    _logic.Add(logicMilliseconds);
    _submit.Add(render.milliseconds);
    _gpuWait.Add(render.gpuWaitMilliseconds);
    _readback.Add(render.readbackMilliseconds);
    _encode.Add(render.encodeMilliseconds);
    // The last value is kept beside the peak: after frames with 4, 6 and 5 calls, Summary ends in
    // "draw calls 5 (max 6)".
    _lastDrawCalls = render.drawCalls;
    _maxDrawCalls = std::max(_maxDrawCalls, render.drawCalls);
}

std::string FrameStats::Summary() const {
    std::string line = fmt::format("frames {}", _frames);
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

}  // namespace ambient
