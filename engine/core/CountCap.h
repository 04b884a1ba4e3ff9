#pragma once
#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace ambient {

// A count read from a package (copies to spawn, slots to allocate) held to [0, maximum]: a typing
// error of a billion would otherwise allocate gigabytes or hang the frame. Says so once, naming the
// field, when the count is cut.
inline int CapCount(int count, int maximum, std::string_view owner, std::string_view field) {
    if (count > maximum)
        Log::Warning(
            fmt::format("{}: {} {} is more than {}; keeping {}", owner, field, count, maximum, maximum));
    return std::clamp(count, 0, maximum);
}

}  // namespace ambient
