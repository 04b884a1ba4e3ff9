// One line of a player script: parsed as the player reads it. A line the player cannot use must be
// refused with std::runtime_error naming what is wrong; anything else escaping is a crash. Lines for
// the player itself are checked as it would carry them out (keys, buttons, radar sources).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

#include "app/ambient-player/HostScript.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambient::Log::SetStderrEnabled(false);
    // Radar sources named by a line are read relative to an empty folder.
    char pattern[] = "/tmp/ambient-fuzz-script-XXXXXX";
    if (::mkdtemp(pattern) && ::chdir(pattern) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    try {
        const ScriptMessage m = HostScript::ParseLine(line, "fuzz: ");
        if (!(m.t == m.t)) std::abort();  // a NaN time would break the script's ordering
    } catch (const std::runtime_error&) {
    }
    return 0;
}
