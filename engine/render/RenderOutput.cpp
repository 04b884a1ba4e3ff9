/*
 * Ties a runtime to a GL context, a render target and the places its frames go. The constructor
 * opens the window or shared context first, because the target, renderer and readback need one.
 * Attach installs a hook that renders into the target and then calls Deliver, which passes the
 * frame to the writer and the window. Written frames run one behind the drawn ones, so Finish must
 * be called after the last frame to submit the one still in the readback.
 */
#include "engine/render/RenderOutput.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include "engine/core/StartupTimeline.h"
#include "engine/render/AheadWarmup.h"
#include "engine/render/FrameSink.h"
#include "engine/render/FrameWriter.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/PixelReadback.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {
constexpr int SPARE_CONTEXTS = 4;
}  // namespace

// Both numbers must use up their whole side of the x, so "1920x1080" passes while "800x600x2",
// "800x" and "800 x600" fail. width and height are written only on success.
bool RenderOutput::ParseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, end, h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

RenderOutput::RenderOutput(const Options& options) : _options(options) {
    // Comes before the choice of context, so an open window turns away offscreen outputs too.
    if (Window::OpenCount() > 0)
        throw OutputBusyError(
            "an output is already open in another runtime; it shows a window, whose GL context "
            "no other output can draw in: close that output first");
    if (options.window) {
        if (GraphicsContext::OutputsLive())
            throw OutputBusyError(
                "an output is already open in another runtime; a window needs a GL context of its "
                "own, and every output of the process draws in one: close that output first, or "
                "draw this one offscreen");
        // With a window _context stays null, which also rules out spare contexts.
        _window = std::make_unique<Window>(options.width, options.height, "ambient-player");
    } else {
        _context = GraphicsContext::ForOutputs();
    }
    // The warm-up's first workers find their contexts made while the package is read; only a few,
    // done before the package's assets are made (making contexts then slows that down).
    if (_context && options.warmupThreads > 0)
        _context->PrepareSpares(std::min(options.warmupThreads, SPARE_CONTEXTS));
    _target = RenderTexture::Create(options.width, options.height, true, options.samples);
    StartupTimeline::Mark("output target");
    Screen::SetSize(options.width, options.height);
    _world = std::make_unique<RenderWorld>();
    _world->SetWarmupThreads(options.warmupThreads);
    if (!options.out.empty()) {
        _writer = std::make_unique<FrameWriter>(FrameSink::ForPath(options.out, options.framesPerSecond));
        _readback = std::make_unique<PixelReadback>();
    }
}

RenderOutput::~RenderOutput() {
    // Without an output the runtime's later loads are not warmed up ahead.
    if (_ahead) _ahead->SetThreads(0);
    // GL objects go before the context they live in.
    _writer.reset();
    _readback.reset();
    _world.reset();
    _target.reset();
}

void RenderOutput::Attach(Runtime& runtime) {
    // The runtime's packages are warmed up ahead on this output's threads.
    const std::shared_ptr<AheadWarmup>& ahead = AheadWarmup::Of(runtime);
    // Moving to another runtime stops the workers of the one attached before.
    if (_ahead && _ahead != ahead) _ahead->SetThreads(0);
    _ahead = ahead;
    _ahead->SetThreads(_options.warmupThreads);
    // The hook holds this output and the runtime by address, so it must not run after either is
    // gone.
    runtime.SetRenderHook([this, &runtime] {
        _world->Render(runtime, *_target);
        Deliver();
    });
}

void RenderOutput::Deliver() {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    // The renderer's figures are copied first; the timings below are then added to the copy.
    _stats = _world->Stats();
    // exchange returns the old flag, so this is true for one call only.
    const bool first = !std::exchange(_delivered, true);
    if (first) {
        StartupTimeline::Mark("first frame submitted");
        // Past the first frame's warm-up: idle contexts would only hold memory.
        if (_context) _context->DropSpares();
    }
    if (_options.timeGpu) {
        const auto start = Clock::now();
        glFinish();
        _stats.gpuWaitMilliseconds = since(start);
        if (first) StartupTimeline::Mark("first frame drawn");
    }
    if (_writer) {
        const auto start = Clock::now();
        // The frame drawn before this one: reading it now does not wait for this one's drawing.
        const auto previous = _readback->Swap(*_target);
        if (!previous.empty())
            _writer->Submit(previous, _target->Width(), _target->Height(), FrameSink::RowOrder::BottomUp);
        // The pixels are released only after Submit has been given them.
        _readback->Release();
        _stats.readbackMilliseconds = since(start);
        _stats.encodeMilliseconds = _writer->LastWriteMilliseconds();
        if (first) StartupTimeline::Mark("first frame read back");
    }
    if (_window) {
        _window->Present(*_target);
        _window->PollEvents();
    }
}

bool RenderOutput::KeepRunning() {
    if (!_window) return true;
    // Polls here as well as in Deliver, so the close state is fresh even when no frame was
    // delivered in between.
    _window->PollEvents();
    return !_window->ShouldClose();
}

// With three frames drawn, Deliver has submitted the first two; the third is collected here. The
// writer is finished last, after that frame is in.
void RenderOutput::Finish() {
    if (!_writer) return;
    const auto last = _readback->Collect();
    if (!last.empty())
        _writer->Submit(last, _target->Width(), _target->Height(), FrameSink::RowOrder::BottomUp);
    _readback->Release();
    _writer->Finish();
}

}  // namespace ambient
