/*
 * Keeps a running byte total beside the entries, both guarded by one mutex, and hands over the
 * whole batch at once.
 */
#include "host/HostInputQueue.h"

#include <utility>

namespace ambient {

HostInputQueue::PostResult HostInputQueue::Post(Entry entry) {
    const std::size_t cost = Cost(entry);
    // The entry limit covers the text alone, so the overhead is taken off again: exactly 4 MiB of
    // text still fits.
    if (!Fits(cost - ENTRY_OVERHEAD_BYTES)) return PostResult::TooLarge;
    std::lock_guard lock(_mutex);
    if (_bytes + cost > MAX_QUEUED_BYTES) return PostResult::Full;
    _entries.push_back(std::move(entry));
    _bytes += cost;
    return PostResult::Ok;
}

std::size_t HostInputQueue::TakeAll(std::vector<Entry>& out) {
    out.clear();
    std::lock_guard lock(_mutex);
    // The cleared vector becomes the new queue, so no entry is copied under the lock.
    std::swap(out, _entries);
    return std::exchange(_bytes, 0);
}

std::size_t HostInputQueue::QueuedBytes() const {
    std::lock_guard lock(_mutex);
    return _bytes;
}

}  // namespace ambient
