#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>

// Tells when anything in a package's folder changed (inotify, every sub-folder included). An
// editor saves in several steps (temporary file, rename, attributes), so a change is reported once
// the folder has been quiet for QUIET; a save is seen well within a frame or two after that.
class PackageWatcher {
public:
    static constexpr std::chrono::milliseconds QUIET{40};
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Throws std::runtime_error naming the folder when it cannot be watched. `now` tells the time the
    // quiet period is measured in (tests step it by hand).
    explicit PackageWatcher(const std::string& folder, Clock now = std::chrono::steady_clock::now);
    ~PackageWatcher();
    PackageWatcher(const PackageWatcher&) = delete;
    PackageWatcher& operator=(const PackageWatcher&) = delete;

    // Never waits. True once per burst of changes, when it has settled.
    bool Changed();

private:
    void Watch(const std::string& dir);
    void WatchTree(const std::string& dir);

    Clock _now;
    int _fd = -1;
    std::map<int, std::string> _dirs;  // watch descriptor → folder
    bool _pending = false;
    std::chrono::steady_clock::time_point _last;
};
