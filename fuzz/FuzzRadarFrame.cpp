// Radar frames as the host sends them, delivered to a radar owner in a runtime that then runs
// frames (fixed steps included), so a frame that passes ingestion also meets the smoothing and
// tracking. An input holds up to four frames separated by NUL bytes: a later frame may change the
// grid size the earlier ones set.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambient::Log::SetStderrEnabled(false);
    ambient::RegisterRadarTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ambient;
    constexpr int MAX_FRAMES = 4;
    Runtime runtime;  // a fresh one per input: its slot and its largest grid start anew
    SceneObject* object = runtime.CreateObject("RadarData");
    object->AddComponent<RadarData>();
    runtime.Frame(0.02);

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < MAX_FRAMES && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\0');
        const std::string_view frame = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Exceptions from the message (malformed frames) are caught and logged by the runtime.
        runtime.DeliverMessage("RadarData", "UpdateData", frame);
        runtime.Frame(0.05);  // two or three fixed steps
    }
    return 0;
}
