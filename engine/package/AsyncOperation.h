#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace ambient {

// An engine operation that finishes on a later frame (a package or scene load). Routines wait for it
// with `co_await WaitFor(op)`. Work that must happen on the main thread is done when the operation is
// polled there: by IsDone (which routines call every frame) or by PackageManager::Poll.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const;
    float Progress() const { return _done ? 1.0f : _progress; }
    bool Failed() const { return _done && !_error.empty(); }
    const std::string& Error() const { return _error; }

    // Runs once on the main thread when the operation finishes; at once if it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

protected:
    AsyncOperation() = default;
    // Main-thread step of an operation that is not done yet; calls Complete when it is.
    virtual void Advance() {}
    void SetProgress(float progress) { _progress = progress; }
    void Complete(std::string error = {});

private:
    bool _done = false;
    bool _advancing = false;
    float _progress = 0.0f;
    std::string _error;
    Event<AsyncOperation&> _completed;
};

}  // namespace ambient
