#pragma once
// Cooperative routines: C++20 coroutines resumed by the RoutineScheduler once per frame.
//
//   Routine Fade(float seconds) {
//       co_await WaitSeconds(seconds);
//       co_await NextFrame();
//       co_await OtherRoutine();      // nested: runs now, this one resumes when it ends
//   }
//
// A Routine is lazy and owns its coroutine frame; it starts when handed to a scheduler or awaited by
// another routine. Never write a routine as a capturing lambda: the lambda object dies before the
// coroutine does (g++ 12 gives no warning). Use member functions or free functions with parameters.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/RoutinePool.h"

namespace ambient {

class RoutineScheduler;
struct RoutineRecord;
class RoutineHandle;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one inline, if any
        std::exception_ptr exception;
        RoutineRecord* record = nullptr;  // the scheduled routine this frame runs under

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // Frames come from the current runtime's pool, so starting routines does not allocate.
        static void* operator new(std::size_t size) { return RoutinePool::AllocateCurrent(size); }
        static void operator delete(void* p) noexcept { RoutinePool::Free(p); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    // Nested routine: starts at once, the awaiting routine resumes when it ends; a failure inside it
    // is raised in the awaiting routine.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    NestedAwaiter operator co_await() const& noexcept { return NestedAwaiter{_handle}; }

    Handle GetHandle() const { return _handle; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = nullptr;
    }
    Handle _handle;
};

// What a suspended routine waits for; set by the awaiters below.
enum class RoutineWait { None, NextFrame, Seconds, Condition, EndOfFrame, Routine };

// Shared between a scheduled routine and handles to it; outlives the routine's frame.
struct RoutineStatus {
    bool done = false;
    bool stopped = false;
    std::exception_ptr exception;
};

struct RoutineRecord {
    Routine root;
    Routine::Handle leaf;  // innermost routine to resume
    RoutineScheduler* scheduler = nullptr;
    const void* owner = nullptr;
    std::shared_ptr<RoutineStatus> status;
    RoutineWait wait = RoutineWait::None;
    unsigned long long waitFrame = 0;  // frame in which the wait began
    double until = 0.0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineStatus> awaited;
    bool resuming = false;
    RoutineRecord* next = nullptr;  // in the scheduler's running or spare list
};

// Refers to a scheduled routine; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineStatus> status) : _status(std::move(status)) {}
    bool IsRunning() const { return _status && !_status->done; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineStatus>& Status() const { return _status; }
    bool operator==(const RoutineHandle& o) const { return _status == o._status; }

    // Awaiting a handle waits until that routine has ended; its failure is raised in the waiter.
    struct Awaiter {
        std::shared_ptr<RoutineStatus> status;
        bool await_ready() const noexcept { return !status || status->done; }
        void await_suspend(Routine::Handle h) noexcept;
        void await_resume() const {
            if (status && status->exception) std::rethrow_exception(status->exception);
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_status}; }

private:
    std::shared_ptr<RoutineStatus> _status;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose time is at least `seconds` after the wait began.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits for anything with `bool IsDone() const` (package loads, scene loads).
template <class Operation>
WaitUntil WaitFor(const Operation& op) {
    return WaitUntil([&op] { return op.IsDone(); });
}
template <class Operation>
WaitUntil WaitFor(const std::shared_ptr<Operation>& op) {
    return WaitUntil([op] { return !op || op->IsDone(); });
}

// Resumes after rendering, at the end of the current frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace ambient
