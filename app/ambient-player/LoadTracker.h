#pragma once
#include <cstdint>
#include <map>
#include <string_view>

// What the player expects back for the loads it asks the bridge for, so that a run writing frames
// waits for exactly the loads that will be answered. A load is not answered when the bridge drops
// its request (the SceneData does not read: malformed, or a field of the wrong type), or when a
// later load or unload is queued in the same frame before it could start: the loader's queue drops
// such a superseded operation without a callback. A load of a missing file is answered at once.
class LoadTracker {
public:
    // A message the player posts before the coming frame.
    void Posted(std::string_view target, std::string_view method, std::string_view arg);
    // A frame ran: what was posted before it is queued, and later messages supersede nothing of it.
    void FrameRan() { _batchStart = _sequence; }
    // A host callback.
    void Answered(std::string_view method, std::string_view arg);

    // Loads asked for that will still be answered.
    bool Waiting() const { return !_pending.empty(); }
    // Scene id of a load still waited for.
    std::int64_t FirstPending() const { return _pending.empty() ? 0 : _pending.begin()->second.sceneId; }
    // A load the player asked for failed.
    bool Failed() const { return _failed; }
    // The last answer was a failure: no scene of the player's runs.
    bool LastFailed() const { return _lastFailed; }

private:
    struct Load {
        std::int64_t sceneId = 0;
        bool queued = true;  // false: refused at once, so nothing later supersedes it
    };
    std::map<long long, Load> _pending;  // by the order they were posted
    long long _sequence = 0, _batchStart = 0;
    bool _failed = false, _lastFailed = false;
};
