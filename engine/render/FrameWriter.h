#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/render/FrameSink.h"

namespace ambient {

// Hands finished frames to a sink on a thread of its own, so that encoding (ffmpeg reading its
// pipe, PNG compression) runs beside the next frames instead of in them. A few frame buffers are
// reused in turn; when all of them wait, the frame thread waits for the writer.
class FrameWriter {
public:
    explicit FrameWriter(std::unique_ptr<FrameSink> sink, int buffers = 3);
    // Stops the thread; frames still queued are dropped (Finish writes them).
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Copies the frame and queues it. Rethrows what an earlier write threw.
    void Submit(std::span<const std::uint8_t> rgba, int width, int height, FrameSink::RowOrder order);
    // Writes every queued frame, then completes the sink; rethrows what a write or the sink threw.
    void Finish();
    // Wall time the writer spent on the last frame it wrote, and the frame thread's last wait for
    // a free buffer.
    double LastWriteMilliseconds() const { return _lastWrite.load(std::memory_order_relaxed); }
    double LastWaitMilliseconds() const { return _lastWait; }

private:
    struct Frame {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        FrameSink::RowOrder order = FrameSink::RowOrder::TopDown;
    };
    void Run();
    void RethrowLocked();

    std::unique_ptr<FrameSink> _sink;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::unique_ptr<Frame>> _free;
    std::deque<std::unique_ptr<Frame>> _queued;
    bool _writing = false, _stop = false;
    std::exception_ptr _failure;
    std::atomic<double> _lastWrite{0.0};
    double _lastWait = 0.0;
    std::thread _thread;
};

}  // namespace ambient
