#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace ambient {

// What the host sent since the last frame: messages for named objects and radar frames for whichever
// object owns the radar, in one queue, so that they are delivered in the order they were posted.
// Posting is safe from any thread. The queue is bounded, and says so instead of dropping anything:
// an entry over MAX_ENTRY_BYTES is refused, and so is one that would take the queue over
// MAX_QUEUED_BYTES until a frame has taken what waits.
class HostInputQueue {
public:
    // Target, method and text together. A radar frame of the largest grid the radar code accepts
    // (65,536 cells, three arrays of numbers) takes about 2 MB.
    static constexpr std::size_t MAX_ENTRY_BYTES = 4u << 20;
    static constexpr std::size_t MAX_QUEUED_BYTES = 32u << 20;
    // Counted for each entry on top of its text, so that a flood of empty messages is bounded too.
    static constexpr std::size_t ENTRY_OVERHEAD_BYTES = 128;

    enum class PostResult { Ok, TooLarge, Full };

    struct Entry {
        std::string target, method, text;
        bool radarFrame = false;  // for the radar owner; target and method are not read
    };

    // Size checks come before the caller copies anything: see Fits.
    PostResult Post(Entry entry);
    // Whether an entry of `bytes` (target, method and text) is under the entry limit.
    static bool Fits(std::size_t bytes) { return bytes <= MAX_ENTRY_BYTES; }
    // Moves everything waiting into `out` (cleared first), oldest first; returns the bytes it took.
    std::size_t TakeAll(std::vector<Entry>& out);
    std::size_t QueuedBytes() const;

private:
    static std::size_t Cost(const Entry& e) {
        return e.target.size() + e.method.size() + e.text.size() + ENTRY_OVERHEAD_BYTES;
    }

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    std::size_t _bytes = 0;
};

}  // namespace ambient
