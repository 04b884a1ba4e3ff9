/*
 * Drives an operation by polling: IsDone runs one Advance step, and the first Complete stores the
 * error and notifies the callbacks.
 */
#include "engine/package/AsyncOperation.h"

namespace ambient {

bool AsyncOperation::IsDone() const {
    if (!_done && !_advancing) {
        // Polling is what moves the main-thread part along; the operation stays logically const.
        auto* self = const_cast<AsyncOperation*>(this);
        // An Advance that asks IsDone gets the current answer without recursing; a throw resets
        // the flag too, so later polls still advance.
        self->_advancing = true;
        try {
            self->Advance();
        } catch (...) {
            self->_advancing = false;
            throw;
        }
        self->_advancing = false;
    }
    return _done;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (_done) {
        callback(*this);
        return;
    }
    _completed.Add(std::move(callback));
}

void AsyncOperation::Complete(std::string error) {
    if (_done) return;
    _done = true;
    _error = std::move(error);
    _completed.Invoke(*this);
    _completed.Clear();
}

}  // namespace ambient
