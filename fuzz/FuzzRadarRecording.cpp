// A radar recording file's text, read as the player and the particle view read recordings, then
// replayed for a few frames. A bad recording must fail with an exception derived from
// std::exception that names what is wrong; its frames, once accepted, must come out as frame JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "radar/sim/RadarFeed.h"
#include "radar/sim/RadarRecording.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambient::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ambient;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        RadarFeed feed = RadarFeed::FromRecording(RadarRecording::FromJson(text));
        for (int i = 0; i < 8; ++i)
            if (feed.NextFrame().empty()) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
