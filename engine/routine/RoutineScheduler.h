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

    // Runs the routine at once up to its first wait. Its status block comes from the current pool
    // (where its frame came from), else from this scheduler's.
    RoutineHandle Start(Routine routine, const void* owner);
    // Leaves the current pool holding what starting a routine like `unstarted` takes (its frame and
    // a status block), without running it: made while that pool was current, it is discarded.
    static void Prepare(Routine unstarted);
    // Stops at its next wait when it is running now, else at once.
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    void StopEverything();

    // Called at the start of every frame. Until the frame's ResumeEndOfFrame, routine frames made on
    // this thread come from this scheduler's pool.
    void SetClock(unsigned long long frame, double now) {
        _frame = frame;
        _now = now;
        if (RoutinePool::Current() != _pool) _previousPool = RoutinePool::Current();
        RoutinePool::SetCurrent(_pool);
    }
    const RoutinePool& Pool() const { return *_pool; }
    unsigned long long Frame() const { return _frame; }
    double Now() const { return _now; }

    void ResumeFrame();
    void ResumeEndOfFrame();

    size_t Count() const;
    size_t CountFor(const void* owner) const;

private:
    bool Ready(const RoutineRecord& r) const;
    void Resume(RoutineRecord& r);
    void Finish(RoutineRecord& r);
    void Sweep();

    RoutinePool* _pool;
    RoutinePool* _previousPool = nullptr;
    std::vector<std::unique_ptr<RoutineRecord>> _records;
    std::vector<std::unique_ptr<RoutineRecord>> _spare;  // finished records, reused by Start
    size_t _made = 0;                                    // records made so far
    FailureHandler _onFailure;
    unsigned long long _frame = 0;
    double _now = 0.0;
    int _passDepth = 0;
};

}  // namespace ambient
