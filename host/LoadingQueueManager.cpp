#include "host/LoadingQueueManager.h"

#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

#include "host/facade/AmbientDebug.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(LoadingQueueManager, [](auto&) {});

namespace {
constexpr std::string_view TYPE = "LoadingQueueManager";
}

SemaphoreSlim::SemaphoreSlim(int initialCount, int maxCount)
    : _state(std::make_shared<State>(
          State{.count = initialCount, .maxCount = maxCount, .next = 0, .waiters = {}})) {}

SemaphoreSlim::Ticket SemaphoreSlim::Enqueue() {
    Ticket t = ++_state->next;
    _state->waiters.push_back(t);
    return t;
}

bool SemaphoreSlim::TryAcquire(Ticket ticket) {
    if (_state->count <= 0 || _state->waiters.empty() || _state->waiters.front() != ticket) return false;
    _state->waiters.pop_front();
    --_state->count;
    return true;
}

void SemaphoreSlim::Withdraw(Ticket ticket) {
    for (auto it = _state->waiters.begin(); it != _state->waiters.end(); ++it)
        if (*it == ticket) {
            _state->waiters.erase(it);
            return;
        }
}

void SemaphoreSlim::Release() {
    if (_state->count >= _state->maxCount)
        throw std::logic_error("semaphore released beyond its maximum count");
    ++_state->count;
}

namespace {

// Keeps the permit bookkeeping right when the routine is stopped or fails at any point: a waiter
// leaves the line, a holder gives its permit back.
class PermitGuard {
public:
    // Holds a copy of the semaphore (sharing its state), so it stays valid if the routine's frame is
    // destroyed after the component.
    explicit PermitGuard(const SemaphoreSlim& semaphore)
        : _semaphore(semaphore), _ticket(_semaphore.Enqueue()) {}
    PermitGuard(const PermitGuard&) = delete;
    PermitGuard& operator=(const PermitGuard&) = delete;
    ~PermitGuard() {
        if (_held)
            _semaphore.Release();
        else if (!_released)
            _semaphore.Withdraw(_ticket);
    }

    bool TryAcquire() {
        if (!_held) _held = _semaphore.TryAcquire(_ticket);
        return _held;
    }
    void Release() {
        if (_held) _semaphore.Release();
        _held = false;
        _released = true;
    }

private:
    SemaphoreSlim _semaphore;
    SemaphoreSlim::Ticket _ticket;
    bool _held = false;
    bool _released = false;
};

}  // namespace

void LoadingQueueManager::QueueCoroutine(Routine task, std::string name) {
    AmbientDebug::Log(TYPE, __func__, "QueueCoroutine");
    cancellationTokenSource.Cancel();
    cancellationTokenSource = CancellationTokenSource();
    StartRoutine(ProcessUnityOperation(cancellationTokenSource.Token(), std::move(task), std::move(name)));
}

Routine LoadingQueueManager::ProcessUnityOperation(CancellationToken cancellationToken, Routine task,
                                                   std::string name) {
    PermitGuard permit(loadSceneSemaphore);
    // WaitUntil resumes in a later frame at the earliest, so even a free permit waits one frame.
    co_await WaitUntil([&permit] { return permit.TryAcquire(); });

    AmbientDebug::Log(TYPE, __func__, "ProcessUnityOperation");
    if (cancellationToken.IsCancellationRequested()) {
        AmbientDebug::Log(TYPE, __func__,
                          "Cancellation for a current operation '" + name + "' is already requested");
        permit.Release();
        co_return;
    }

    AmbientDebug::Log(TYPE, __func__, "Processing '" + name + "'...");
    // A failure of the task is raised here by the await; the guard gives the permit back on the way out.
    RoutineHandle running = StartRoutine(std::move(task));
    co_await running;

    AmbientDebug::Log(TYPE, __func__, "Processing '" + name + "' completed");
    permit.Release();
}

}  // namespace ambient
