#include "engine/scene/FieldLimitWarnings.h"

#include "engine/scene/Runtime.h"

namespace ambient {

bool FieldLimitWarnings::First(std::string_view message) {
    std::lock_guard lock(_mutex);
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
