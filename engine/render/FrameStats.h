#pragma once
#include <string>

#include "engine/render/RenderStats.h"

namespace ambient {

// Frame times of logic and rendering and draw calls over a run, for the player's --stats.
class FrameStats {
public:
    void Add(double logicMilliseconds, const RenderStats& render);
    int Frames() const { return _frames; }
    double MeanLogicMilliseconds() const { return _frames ? _logic / _frames : 0; }
    double MeanRenderMilliseconds() const { return _frames ? _render / _frames : 0; }
    double MaxLogicMilliseconds() const { return _maxLogic; }
    double MaxRenderMilliseconds() const { return _maxRender; }
    int LastDrawCalls() const { return _lastDrawCalls; }
    int MaxDrawCalls() const { return _maxDrawCalls; }
    // One line: "frames 300  logic 0.42 ms (max 1.10)  render 9.80 ms (max 12.40)  draw calls 4 (max 6)".
    std::string Summary() const;

private:
    int _frames = 0;
    double _logic = 0, _render = 0, _maxLogic = 0, _maxRender = 0;
    int _lastDrawCalls = 0, _maxDrawCalls = 0;
};

}  // namespace ambient
