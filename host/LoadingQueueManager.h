#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

// A counting semaphore whose waiters obtain permits strictly in the order they lined up. Copies
// share one count and one line.
class SemaphoreSlim {
public:
    using Ticket = std::uint64_t;

    SemaphoreSlim(int initialCount, int maxCount);

    int CurrentCount() const { return _state->count; }
    size_t WaitingCount() const { return _state->waiters.size(); }

    // Takes a place in the line; the permit goes to the ticket at the front once one is free.
    Ticket Enqueue();
    // True (and the permit taken) when `ticket` heads the line and a permit is free.
    bool TryAcquire(Ticket ticket);
    // Leaves the line without a permit (a waiter that was stopped).
    void Withdraw(Ticket ticket);
    // Returns a permit; releasing beyond the maximum count is a fault of the caller and throws.
    void Release();

private:
    struct State {
        int count;
        int maxCount;
        Ticket next = 0;
        std::deque<Ticket> waiters;
    };
    std::shared_ptr<State> _state;
};

// Cancellation shared between a source and the tokens handed out from it.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : _flag(std::move(flag)) {}
    bool IsCancellationRequested() const { return _flag && *_flag; }

private:
    std::shared_ptr<const bool> _flag;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _flag(std::make_shared<bool>(false)) {}
    void Cancel() { *_flag = true; }
    bool IsCancellationRequested() const { return *_flag; }
    CancellationToken Token() const { return CancellationToken(_flag); }

private:
    std::shared_ptr<bool> _flag;
};

// Runs the loader's operations one at a time. Each queued operation supersedes the ones queued
// before it; a superseded operation that has not started yet is dropped when its turn comes.
class LoadingQueueManager : public Component {
public:
    SemaphoreSlim loadSceneSemaphore{1, 1};
    CancellationTokenSource cancellationTokenSource;

    LoadingQueueManager() = default;
    // `name` is the operation's routine name, for the log.
    void QueueCoroutine(Routine task, std::string name);

private:
    Routine ProcessUnityOperation(CancellationToken cancellationToken, Routine task, std::string name);
};
AMBIENT_DECLARE_TYPE(LoadingQueueManager);

}  // namespace ambient
