/*
 * Runs a package load in two halves: the constructor starts a thread that reads the file and runs
 * the renderer's prepare hook, and Advance later collects the result and has the manager build the
 * Package. The two sides meet only in the shared state, where the finished flag says that content
 * and error are ready. A failure in either half travels on as text and is handed to Complete.
 */
#include "engine/package/PackageLoadOperation.h"

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageError.h"
#include "engine/package/PackageManager.h"

namespace ambient {

// Shared by an operation and its worker, so either may finish first.
struct PackageLoadState {
    std::mutex mutex;
    bool finished = false;
    std::unique_ptr<PackageContent> content;
    std::string error;
    std::thread worker;
};

PackageLoadOperation::PackageLoadOperation(PackageManager& manager, std::string path)
    : _manager(&manager), _path(std::move(path)), _state(std::make_shared<PackageLoadState>()) {
    SetProgress(0.1f);
    // The thread gets copies of the path, limits and hook and never touches the operation or the
    // manager, so a later SetLimits does not affect a running load.
    std::shared_ptr<PackageLoadState> state = _state;
    const PackageLimits limits = manager.Limits();
    auto prepare = PackageManager::RenderHooks().prepareAssets;
    _state->worker = std::thread([state, path = _path, limits, prepare = std::move(prepare)] {
        std::unique_ptr<PackageContent> content;
        std::string error;
        // An exception leaving a thread function would terminate the process, so it is turned into
        // text here.
        try {
            content = PackageContent::Read(path, limits);
            StartupTimeline::Mark("package read");
            if (prepare) content->prepared = prepare(*content);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = path + ": unknown failure while reading";
        }
        std::lock_guard lock(state->mutex);
        state->content = std::move(content);
        state->error = std::move(error);
        state->finished = true;
    });
}

PackageLoadOperation::~PackageLoadOperation() {
    Abandon();
}

// Blocks until the read ends. With the manager cleared, a later Advance fails the load instead of
// completing it.
void PackageLoadOperation::Abandon() {
    if (_state && _state->worker.joinable()) _state->worker.join();
    _manager = nullptr;
}

void PackageLoadOperation::Advance() {
    std::unique_ptr<PackageContent> content;
    std::string error;
    {
        // Does not wait for the read: while the worker is still busy, finished is false and the
        // poll ends here.
        std::lock_guard lock(_state->mutex);
        if (!_state->finished) return;
        content = std::move(_state->content);
        error = std::move(_state->error);
    }
    if (_state->worker.joinable()) _state->worker.join();
    if (error.empty() && !_manager) error = _path + ": the package manager was destroyed during the load";
    if (error.empty()) {
        SetProgress(0.9f);
        try {
            _package = _manager->Complete(std::move(content));
        } catch (const PackageError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = _path + ": " + e.what();
        }
    }
    if (!error.empty()) Log::Error("Package load failed: " + error);
    Complete(std::move(error));
}

}  // namespace ambient
