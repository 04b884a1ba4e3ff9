#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace ambient {

// Runs routines in the order they were started. The runtime calls ResumeFrame once per frame after
// the per-frame hooks and ResumeEndOfFrame after rendering.
class RoutineScheduler {
public:
    using FailureHandler = std::function<void(const void* owner, std::exception_ptr)>;

    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // A failure escaping a scheduled routine ends it and is reported here.
    void SetFailureHandler(FailureHandler handler) { _onFailure = std::move(handler); }

    // Runs the routine at once up to its first wait. Its record and status block come from this
    // scheduler's pool.
    RoutineHandle Start(Routine routine, const void* owner);
    // Stops at its next wait when it is running now, else at once.
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    void StopEverything();

    // Called at the start of every frame.
    void SetClock(unsigned long long frame, double now) {
        _frame = frame;
        _now = now;
    }
    // The owner makes it current (RoutinePool::SetCurrent) whenever routines it starts are made.
    RoutinePool& Pool() { return *_pool; }
    const RoutinePool& Pool() const { return *_pool; }
    unsigned long long Frame() const { return _frame; }
    double Now() const { return _now; }

    void ResumeFrame();
    void ResumeEndOfFrame();

    size_t Count() const;
    size_t CountFor(const void* owner) const;
    unsigned long long Started() const { return _started; }

private:
    bool Ready(const RoutineRecord& r) const;
    void Resume(RoutineRecord& r);
    void Finish(RoutineRecord& r);
    void Sweep();
    RoutineRecord* NewRecord();

    RoutinePool* _pool;
    // Lists linked through the records, so that starting, stopping and sweeping never allocate:
    // the running ones in the order they were started, and finished ones for Start to reuse.
    RoutineRecord* _first = nullptr;
    RoutineRecord* _last = nullptr;
    RoutineRecord* _spare = nullptr;
    unsigned long long _started = 0;
    FailureHandler _onFailure;
    unsigned long long _frame = 0;
    double _now = 0.0;
    int _passDepth = 0;
};

}  // namespace ambient
