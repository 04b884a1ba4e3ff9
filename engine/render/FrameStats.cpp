#include "engine/render/FrameStats.h"

#include <algorithm>

#include <fmt/format.h>

namespace ambient {

void FrameStats::Add(double logicMilliseconds, const RenderStats& render) {
    ++_frames;
    _logic += logicMilliseconds;
    _render += render.milliseconds;
    _maxLogic = std::max(_maxLogic, logicMilliseconds);
    _maxRender = std::max(_maxRender, render.milliseconds);
    _lastDrawCalls = render.drawCalls;
    _maxDrawCalls = std::max(_maxDrawCalls, render.drawCalls);
}

std::string FrameStats::Summary() const {
    return fmt::format(
        "frames {}  logic {:.2f} ms (max {:.2f})  render {:.2f} ms (max {:.2f})  draw calls {} (max {})",
        _frames, MeanLogicMilliseconds(), _maxLogic, MeanRenderMilliseconds(), _maxRender, _lastDrawCalls,
        _maxDrawCalls);
}

}  // namespace ambient
