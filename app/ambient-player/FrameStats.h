#pragma once
#include <string>

#include "ambient/host.h"

// Frame times and draw calls over a run, for the player's --stats: the frame's logic, issuing
// its drawing, waiting for the GPU (only measured when the output times it), reading the frame
// back for the file, and encoding it (on the writer's thread, beside the frames).
class FrameStats {
public:
    // `render` zero-initialised for frames that draw nothing.
    void Add(double logicMilliseconds, const ambient_render_stats& render);
    int Frames() const { return _frames; }
    // One line: "frames 300  logic 0.42 ms (max 1.10)  submit 9.80 ms (max 12.40)  gpu wait …
    // readback …  encode …  draw calls 4 (max 6)".
    std::string Summary() const;

private:
    struct Phase {
        double total = 0, max = 0;
        void Add(double ms);
        double Mean(int frames) const { return frames ? total / frames : 0; }
    };
    int _frames = 0;
    Phase _logic, _submit, _gpuWait, _readback, _encode;
    int _lastDrawCalls = 0, _maxDrawCalls = 0;
};
