// The host's environment record, up to four of them separated by NUL bytes, given to two environment
// owners: one in a runtime that takes it as the host sends it (the message "UpdateData" to
// "DataObject", queued and delivered at the start of a frame), one that parses it directly. Both then
// run the same frames on a pinned local clock. Checks after every record:
//   - a record the parser refuses leaves its owner exactly as it was;
//   - both owners hold the same state (the host path applies what the parser does, no more);
//   - every smoothed signal is finite, and the state the painterly scenes read of them lies in [0, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/PaintingEnvironment.h"

namespace {

constexpr int MAX_RECORDS = 4;
constexpr int FRAMES_PER_RECORD = 8;
constexpr double EVENING_MS = 18.5 * 3600e3;  // near the golden hour, where the shaping curves bend

[[noreturn]] void Fault(const std::string& what, std::string_view record) {
    std::fprintf(stderr, "environment record fault: %s\n  record: %.*s\n", what.c_str(),
                 static_cast<int>(record.size()), record.data());
    std::abort();
}

struct Owner {
    ambient::Runtime runtime;
    ambient::DataObject* data = nullptr;
    Owner() {
        ambient::SceneObject* o = runtime.CreateObject("DataObject");
        data = o->AddComponent<ambient::DataObject>();
        ambient::LocalClock::Of(runtime).Set(EVENING_MS, 1.0);
        runtime.Frame(1.0 / 30.0);
    }
};

void CheckSignals(const ambient::DataObject& d, std::string_view record) {
    const float signals[] = {d.smoothPresence,    d.smoothTemperatureValue, d.smoothWidgetsState,
                             d.smoothLux,         d.smoothDayness,          d.smoothCloudiness,
                             d.smoothDrippiness,  d.smoothColdness,         d.smoothClearness,
                             d.smoothNooniness,   d.smoothNightiness,       d.smoothGoldenhourness,
                             d.smoothDayProgress, d.smoothWindSpeedDegrees, d.smoothWindSpeedValue};
    for (float s : signals)
        if (!std::isfinite(s)) Fault("a smoothed signal is not finite: " + ambient::ToJson(d), record);
    for (float s : d.smoothWeatherIcons)
        if (!std::isfinite(s)) Fault("a weather signal is not finite: " + ambient::ToJson(d), record);
    ambient::PaintingEnvironment read;
    if (!ambient::PaintingEnvironment::ReadFrom(d.GetSceneObject(), read))
        Fault("the owner's object does not read as one", record);
    for (int i = 0; i < ambient::ProximityVector::Length(); ++i)
        if (!(read.state[i] >= 0.0f && read.state[i] <= 1.0f))
            Fault("a read signal is outside [0, 1]: " + ambient::ToJson(d), record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambient::Log::SetStderrEnabled(std::getenv("AMBIENT_FUZZ_LOG") != nullptr);
    ambient::RegisterAllModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace ambient;
    Owner host, parsed;
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    for (int i = 0; i < MAX_RECORDS && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\0');
        const std::string_view record = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);

        host.runtime.PostMessage("DataObject", "UpdateData", std::string(record));
        const std::string before = ToJson(*parsed.data);
        try {
            parsed.data->UpdateData(record);
        } catch (const JsonError&) {
            if (ToJson(*parsed.data) != before) Fault("a refused record changed the owner", record);
        }
        for (int f = 0; f < FRAMES_PER_RECORD; ++f) {
            host.runtime.Frame(1.0 / 30.0);
            parsed.runtime.Frame(1.0 / 30.0);
        }
        const std::string a = ToJson(*host.data), b = ToJson(*parsed.data);
        if (a != b)
            Fault("the host path and the parser disagree:\n  host   " + a + "\n  parsed " + b, record);
        CheckSignals(*host.data, record);
    }
    return 0;
}
