#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderStats.h"

namespace ambient {

class AheadWarmup;
class FrameWriter;
class PixelReadback;
class RenderTexture;
class RenderWorld;
class Runtime;
class Window;

// An output that cannot open beside the outputs already open: a window and any other output
// would each need a GL context of their own.
class OutputBusyError : public GraphicsError {
public:
    using GraphicsError::GraphicsError;
};

// Everything a player needs to show a runtime's frames: the GL context (headless, or a desktop
// window), the frame's target, the renderer, and where finished frames go. Every output of the
// process draws in one context: offscreen outputs share one (see GraphicsContext::ForOutputs),
// and a window's is its own, so a window opens only while no other output is open and no other
// output opens while a window is.
class RenderOutput {
public:
    struct Options {
        int width = 1920;
        int height = 1080;
        std::string out;  // FILE.mp4, FILE.png or DIR/; empty: nothing is written
        bool window = false;
        int framesPerSecond = 30;  // of the written video
        int samples = 4;           // per pixel: smooth edges on lines and meshes; 1 is fastest
        // Waits for the GPU after drawing (glFinish), so its time is reported apart instead of
        // landing wherever the driver next synchronises; costs the overlap of GPU and logic.
        bool timeGpu = false;
        // Workers that draw the attached runtime's packages' materials (AheadWarmup) and then the
        // first frame's states before the frame thread does (DrawWarmup); 0 (the default): none.
        // With the driver's shader cache warm they stop after one draw.
        int warmupThreads = 0;
    };

    // Throws GraphicsError (no context or window; OutputBusyError as above) or
    // std::invalid_argument (a bad --out).
    explicit RenderOutput(const Options& options);
    ~RenderOutput();
    RenderOutput(const RenderOutput&) = delete;
    RenderOutput& operator=(const RenderOutput&) = delete;

    // "WxH" with both sides in 1..16384; false for anything else.
    static bool ParseSize(std::string_view text, int& width, int& height);

    // The runtime draws into the target after its after-frame hooks, and each finished frame goes
    // to the sink and the window.
    void Attach(Runtime& runtime);
    // False once the window was closed (Esc or its close button); always true headless.
    bool KeepRunning();
    // Completes the output file; throws std::runtime_error when it could not be written.
    void Finish();

    RenderWorld& World() { return *_world; }
    RenderTexture& Target() { return *_target; }
    const RenderStats& Stats() const { return _stats; }

private:
    void Deliver();

    Options _options;
    std::unique_ptr<Window> _window;
    std::shared_ptr<GraphicsContext> _context;
    std::shared_ptr<RenderTexture> _target;
    std::unique_ptr<RenderWorld> _world;
    std::unique_ptr<PixelReadback> _readback;
    std::unique_ptr<FrameWriter> _writer;
    std::shared_ptr<AheadWarmup> _ahead;  // the attached runtime's
    RenderStats _stats;
    bool _delivered = false;  // a frame went out (start-up marks the first)
};

}  // namespace ambient
