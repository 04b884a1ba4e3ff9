/*
 * Drives coroutines through waits kept in their RoutineRecord. An awaiter notes what the routine
 * waits for, control falls back to Resume, and a later pass resumes the record's leaf, the
 * innermost nested routine, once the wait is over. Finish ends a routine and destroys its frames,
 * but the record stays listed until Sweep moves it to the spare list, which it does only outside
 * passes and Start. SetClock must advance the frame before ResumeFrame, since frame, time and
 * condition waits need a higher frame number than the one they began in.
 */
#include "engine/routine/RoutineScheduler.h"

#include <new>

namespace ambient {

namespace {
RoutineRecord& RecordOf(Routine::Handle h) {
    return *h.promise().record;
}

// Drops whatever the previous wait held, so an awaiter must fill in its own fields after this
// call.
void BeginWait(Routine::Handle h, RoutineWait kind) {
    RoutineRecord& r = RecordOf(h);
    r.wait = kind;
    r.waitFrame = r.scheduler->Frame();
    r.condition = nullptr;
    r.awaited.reset();
}

std::shared_ptr<RoutineStatus> MakeStatus(RoutinePool* pool) {
    return std::allocate_shared<RoutineStatus>(RoutinePoolAllocator<RoutineStatus>(pool));
}
}  // namespace

// A nested routine that ends hands control straight to its parent, which becomes the leaf again. A
// root has no continuation, so the no-op coroutine lets control return to Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.record->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.continuation = parent;
    cp.record = parent.promise().record;
    // Later waits suspend the child, so the scheduler must resume it and not the parent.
    cp.record->leaf = child;
    return child;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) noexcept {
    BeginWait(h, RoutineWait::Routine);
    RecordOf(h).awaited = status;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineWait::NextFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineWait::Seconds);
    RoutineRecord& r = RecordOf(h);
    r.until = r.scheduler->Now() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    BeginWait(h, RoutineWait::Condition);
    RecordOf(h).condition = std::move(condition);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, RoutineWait::EndOfFrame);
}

RoutineScheduler::RoutineScheduler() : _pool(RoutinePool::Create()) {}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    while (_spare) {
        RoutineRecord* next = _spare->next;
        _spare->~RoutineRecord();
        RoutinePool::Free(_spare);
        _spare = next;
    }
    // Handles may still hold status blocks from the pool, so it is released and not deleted
    // outright.
    _pool->Release();
}

RoutineRecord* RoutineScheduler::NewRecord() {
    if (RoutineRecord* r = _spare) {
        _spare = r->next;
        r->next = nullptr;
        return r;
    }
    return new (RoutinePool::Allocate(_pool, sizeof(RoutineRecord))) RoutineRecord();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    auto status = MakeStatus(_pool);
    if (!routine.Valid()) {
        status->done = true;
        return RoutineHandle(status);
    }
    ++_started;
    RoutineRecord& r = *NewRecord();
    r.root = std::move(routine);
    r.leaf = r.root.GetHandle();
    r.scheduler = this;
    r.owner = owner;
    r.status = status;
    // The awaiters reach the record through the promise, so this must be set before the first
    // Resume.
    r.root.GetHandle().promise().record = &r;
    (_last ? _last->next : _first) = &r;
    _last = &r;
    // The raised depth keeps a sweep triggered from inside the routine from recycling its record
    // while it still runs.
    ++_passDepth;
    Resume(r);
    --_passDepth;
    Sweep();
    return RoutineHandle(status);
}

// A routine that is running now, such as one stopping itself, cannot have its frame destroyed
// under it. It is only marked as stopped, and Resume finishes it once it suspends.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.Status()) return;
    for (RoutineRecord* r = _first; r; r = r->next) {
        if (r->status == handle.Status() && !r->status->done) {
            r->status->stopped = true;
            if (!r->resuming) Finish(*r);
        }
    }
    Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (RoutineRecord* r = _first; r; r = r->next) {
        if (r->owner == owner && !r->status->done) {
            r->status->stopped = true;
            if (!r->resuming) Finish(*r);
        }
    }
    Sweep();
}

void RoutineScheduler::StopEverything() {
    for (RoutineRecord* r = _first; r; r = r->next) {
        if (!r->status->done) {
            r->status->stopped = true;
            if (!r->resuming) Finish(*r);
        }
    }
    Sweep();
}

bool RoutineScheduler::Ready(const RoutineRecord& r) const {
    if (r.status->done || r.resuming) return false;
    switch (r.wait) {
        case RoutineWait::None:
            return false;
        case RoutineWait::NextFrame:
            return _frame > r.waitFrame;
        case RoutineWait::Seconds:
            return _frame > r.waitFrame && _now >= r.until;
        case RoutineWait::Condition:
            return _frame > r.waitFrame && (!r.condition || r.condition());
        case RoutineWait::Routine:
            // There is no frame check here: when the awaited routine ends during a pass, a waiter
            // later in the list resumes in that same pass, an earlier one in the next.
            return !r.awaited || r.awaited->done;
        case RoutineWait::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    r.wait = RoutineWait::None;
    r.resuming = true;
    r.leaf.resume();
    r.resuming = false;
    if (r.root.Done() || r.status->stopped) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord& r) {
    if (r.status->done) return;
    // Set first, so that a stop issued by a destructor in the dying frame finds the routine
    // already ended.
    r.status->done = true;
    std::exception_ptr failure;
    // An exception in a stopped routine is dropped. Otherwise it goes to the status, where
    // routines awaiting the handle pick it up, and then to the failure handler.
    if (r.root.Done() && !r.status->stopped) failure = r.root.GetHandle().promise().exception;
    r.status->exception = failure;
    r.condition = nullptr;
    r.awaited.reset();
    // Destroying the root frame destroys the nested routines it awaits.
    Routine dead = std::move(r.root);
    r.leaf = nullptr;
    dead = Routine();
    if (failure && _onFailure) _onFailure(r.owner, failure);
}

void RoutineScheduler::ResumeFrame() {
    ++_passDepth;
    // Routines started during this pass are appended; they already ran up to their first wait.
    for (RoutineRecord* r = _first; r; r = r->next)
        if (r->wait != RoutineWait::EndOfFrame && Ready(*r)) Resume(*r);
    --_passDepth;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++_passDepth;
    // A routine that waits for the end of the frame again is already behind the loop, so it runs
    // in the next call.
    for (RoutineRecord* r = _first; r; r = r->next)
        if (!r->status->done && !r->resuming && r->wait == RoutineWait::EndOfFrame) Resume(*r);
    --_passDepth;
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (_passDepth > 0) return;
    RoutineRecord** link = &_first;
    // Rebuilt as the last survivor. When none is left it stays null, which tells Start to set
    // _first.
    _last = nullptr;
    while (RoutineRecord* r = *link) {
        if (r->status->done) {
            *link = r->next;
            *r = RoutineRecord();
            r->next = _spare;
            _spare = r;
        } else {
            _last = r;
            link = &r->next;
        }
    }
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    // Ended routines stay listed until the next sweep, so they are left out of the count.
    for (const RoutineRecord* r = _first; r; r = r->next) n += !r->status->done;
    return n;
}

size_t RoutineScheduler::CountFor(const void* owner) const {
    size_t n = 0;
    for (const RoutineRecord* r = _first; r; r = r->next) n += !r->status->done && r->owner == owner;
    return n;
}

}  // namespace ambient
