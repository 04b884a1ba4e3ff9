/*
 * Turns the stream of inotify events into single reports of a settled change. The constructor
 * opens a non-blocking descriptor and registers the folder with its sub-folders. Changed drains
 * the queue, notes the time of the latest event and answers true once QUIET has passed since then.
 * Folders that appear later are registered while their creation event is being read.
 */
#include "app/ambient-player/PackageWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {
constexpr std::uint32_t EVENTS = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
}

PackageWatcher::PackageWatcher(const std::string& folder, Clock now) : _now(std::move(now)) {
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) throw std::runtime_error("cannot watch " + folder + ": " + std::strerror(errno));
    WatchTree(folder);
}

PackageWatcher::~PackageWatcher() {
    if (_fd >= 0) close(_fd);
}

void PackageWatcher::Watch(const std::string& dir) {
    const int wd = inotify_add_watch(_fd, dir.c_str(), EVENTS | IN_ONLYDIR | IN_DONT_FOLLOW);
    if (wd < 0) throw std::runtime_error("cannot watch " + dir + ": " + std::strerror(errno));
    // A folder that is already watched gets the same descriptor back, so watching it twice just
    // rewrites its path.
    _dirs[wd] = dir;
}

void PackageWatcher::WatchTree(const std::string& dir) {
    Watch(dir);
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) Watch(it->path().string());
}

bool PackageWatcher::Changed() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue makes read fail at once and ends the
        // drain.
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            _pending = true;
            _last = _now();
            if (e->mask & IN_IGNORED) {
                _dirs.erase(e->wd);
                continue;
            }
            // A new sub-folder's files count as well.
            if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len > 0) {
                auto dir = _dirs.find(e->wd);
                if (dir != _dirs.end()) {
                    try {
                        WatchTree(dir->second + "/" + e->name);
                    } catch (const std::runtime_error&) {
                        // Gone again before it could be watched.
                    }
                }
            }
        }
    }
    // Every event restarts the wait: with events at 0 ms and 30 ms, the report comes from 70 ms
    // on, not from 40.
    if (!_pending || _now() - _last < QUIET) return false;
    _pending = false;
    return true;
}
