#include "engine/scene/FieldLimitWarnings.h"

#include "engine/scene/Runtime.h"

namespace ambient {

bool FieldLimitWarnings::First(std::string_view message) {
    std::lock_guard lock(_mutex);
    // A script that sets a new bad value every frame would grow the set without end; past this many
    // messages they are all written, as before.
    constexpr size_t MAX_REMEMBERED = 4096;
    if (_written.size() >= MAX_REMEMBERED) return !_written.contains(std::string(message));
    return _written.emplace(message).second;
}

void FieldLimitWarnings::Forget() {
    std::lock_guard lock(_mutex);
    _written.clear();
}

bool FieldLimitWarnings::FirstForCurrentRuntime(std::string_view message) {
    Runtime* runtime = Runtime::Current();
    return !runtime || runtime->LimitWarnings().First(message);
}

}  // namespace ambient
