#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ambient {

// The field-limit warnings (FieldLimits) a runtime has written since its last scene load. Every copy
// of a template carries the template's fields, so one bad number in a tile template said so once per
// tile; each message is now written the first time only, and the values are still held on every copy.
class FieldLimitWarnings {
public:
    // True the first time `message` is seen since the last Forget.
    bool First(std::string_view message);
    // A new scene load warns afresh.
    void Forget();

    // The filter the runtime installs: the current runtime's First, or true without one.
    static bool FirstForCurrentRuntime(std::string_view message);

private:
    std::mutex _mutex;  // loader threads may hold values too
    std::unordered_set<std::string> _written;
};

}  // namespace ambient
