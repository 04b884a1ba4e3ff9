/*
 * Moves frames from the submitting thread to a writer thread through a fixed set of buffers. A
 * buffer goes from the free list to Submit, which fills it, then to the queue, to Run, which
 * passes it to the sink, and back to the free list. One mutex guards both lists and the flags, and
 * one condition variable announces every change. An exception from the sink is stored and surfaces
 * in a later Submit or in Finish.
 */
#include "engine/render/FrameWriter.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace ambient {

FrameWriter::FrameWriter(std::unique_ptr<FrameSink> sink, int buffers) : _sink(std::move(sink)) {
    for (int i = 0; i < (buffers < 1 ? 1 : buffers); ++i) _free.push_back(std::make_unique<Frame>());
    // Started last, once the free list is filled, since Run uses the members at once.
    _thread = std::thread([this] { Run(); });
}

FrameWriter::~FrameWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _queued.clear();
    }
    _changed.notify_all();
    _thread.join();
}

// The caller holds _mutex. Taking the exception clears it, so one failure is thrown once.
void FrameWriter::RethrowLocked() {
    if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
}

void FrameWriter::Submit(std::span<const std::uint8_t> rgba, int width, int height,
                         FrameSink::RowOrder order) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Frame> frame;
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return !_free.empty() || _failure; });
        RethrowLocked();
        // Not empty here: the wait ends with a free buffer or a failure, and a failure has already
        // thrown.
        frame = std::move(_free.back());
        _free.pop_back();
    }
    _lastWait = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The buffers keep their size from frame to frame: no allocation once the first frames are out.
    frame->rgba.resize(rgba.size());
    // Copied without the lock: the buffer is in neither list, so no other thread can reach it.
    std::memcpy(frame->rgba.data(), rgba.data(), rgba.size());
    frame->width = width;
    frame->height = height;
    frame->order = order;
    {
        std::lock_guard lock(_mutex);
        _queued.push_back(std::move(frame));
    }
    _changed.notify_all();
}

void FrameWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stop || !_queued.empty(); });
        if (_stop) return;
        std::unique_ptr<Frame> frame = std::move(_queued.front());
        _queued.pop_front();
        // Tells Finish that a frame is still being written although the queue may already be
        // empty.
        _writing = true;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        std::exception_ptr failure;
        try {
            _sink->Write(frame->rgba, frame->width, frame->height, frame->order);
        } catch (...) {
            failure = std::current_exception();
        }
        _lastWrite.store(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            std::memory_order_relaxed);
        lock.lock();
        _writing = false;
        // The first failure is kept until it is rethrown; the buffer returns to the free list
        // either way.
        if (failure && !_failure) _failure = failure;
        _free.push_back(std::move(frame));
        _changed.notify_all();
    }
}

void FrameWriter::Finish() {
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return (_queued.empty() && !_writing) || _failure; });
        RethrowLocked();
    }
    // The writer is idle by now, so the sink is not used by two threads, provided nobody submits
    // meanwhile.
    _sink->Finish();
}

}  // namespace ambient
