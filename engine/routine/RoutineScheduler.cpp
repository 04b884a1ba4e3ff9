#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

namespace ambient {

namespace {
RoutineRecord& RecordOf(Routine::Handle h) {
    return *h.promise().record;
}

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
    _spare.clear();
    _pool->Release();
}

void RoutineScheduler::Prepare(Routine unstarted) {
    std::shared_ptr<RoutineStatus> status = MakeStatus(RoutinePool::Current());
    unstarted = Routine();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    RoutinePool* current = RoutinePool::Current();
    auto status = MakeStatus(current ? current : _pool);
    if (!routine.Valid()) {
        status->done = true;
        return RoutineHandle(status);
    }
    std::unique_ptr<RoutineRecord> rec;
    if (_spare.empty()) {
        rec = std::make_unique<RoutineRecord>();
        // Any record made may sit in either list: room for all of them in both, reserved while a
        // record is being made anyway, so that stopping and sweeping never allocate.
        ++_made;
        if (_spare.capacity() < _made) _spare.reserve(2 * _made);
        if (_records.capacity() < _made) _records.reserve(2 * _made);
    } else {
        rec = std::move(_spare.back());
        _spare.pop_back();
    }
    rec->root = std::move(routine);
    rec->leaf = rec->root.GetHandle();
    rec->scheduler = this;
    rec->owner = owner;
    rec->status = status;
    rec->root.GetHandle().promise().record = rec.get();
    RoutineRecord& r = *rec;
    _records.push_back(std::move(rec));
    ++_passDepth;
    Resume(r);
    --_passDepth;
    Sweep();
    return RoutineHandle(status);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.Status()) return;
    for (auto& r : _records) {
        if (r->status == handle.Status() && !r->status->done) {
            r->status->stopped = true;
            if (!r->resuming) Finish(*r);
        }
    }
    Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& r : _records) {
        if (r->owner == owner && !r->status->done) {
            r->status->stopped = true;
            if (!r->resuming) Finish(*r);
        }
    }
    Sweep();
}

void RoutineScheduler::StopEverything() {
    for (auto& r : _records) {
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
    r.status->done = true;
    std::exception_ptr failure;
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
    for (size_t i = 0; i < _records.size(); ++i) {
        RoutineRecord& r = *_records[i];
        if (r.wait != RoutineWait::EndOfFrame && Ready(r)) Resume(r);
    }
    --_passDepth;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++_passDepth;
    for (size_t i = 0; i < _records.size(); ++i) {
        RoutineRecord& r = *_records[i];
        if (!r.status->done && !r.resuming && r.wait == RoutineWait::EndOfFrame) Resume(r);
    }
    --_passDepth;
    Sweep();
    if (RoutinePool::Current() == _pool) RoutinePool::SetCurrent(_previousPool);
}

void RoutineScheduler::Sweep() {
    if (_passDepth > 0) return;
    auto kept = _records.begin();
    for (auto& r : _records) {
        if (r->status->done) {
            *r = RoutineRecord();
            _spare.push_back(std::move(r));
        } else {
            if (&*kept != &r) *kept = std::move(r);
            ++kept;
        }
    }
    _records.erase(kept, _records.end());
}

size_t RoutineScheduler::Count() const {
    return std::count_if(_records.begin(), _records.end(), [](auto& r) { return !r->status->done; });
}

size_t RoutineScheduler::CountFor(const void* owner) const {
    return std::count_if(_records.begin(), _records.end(),
                         [owner](auto& r) { return !r->status->done && r->owner == owner; });
}

}  // namespace ambient
