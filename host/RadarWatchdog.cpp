/*
 * Counts fixed steps and periodically compares the radar owner's running counters with those saved
 * at an earlier report. The differences give the number of updates and of non-zero frames, and
 * dividing by the elapsed time gives the rate. Start sets the first time baseline, and a report
 * that finds an owner moves the time and generation baselines forward for the next one.
 */
#include "host/RadarWatchdog.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "host/facade/AmbientDebug.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RadarWatchdog, [](auto& t) {
    t.Field("fixedUpdateCount", &RadarWatchdog::fixedUpdateCount)
        .Field("previousRadarGeneration", &RadarWatchdog::previousRadarGeneration)
        .Field("previousNonZeroRadarGenerations", &RadarWatchdog::previousNonZeroRadarGenerations)
        .Field("previousTimeStamp", &RadarWatchdog::previousTimeStamp);
});

namespace {
constexpr std::string_view TYPE = "RadarWatchdog";

// "{0:0.##}": at most two decimals, no trailing zeros.
std::string AtMostTwoDecimals(double value) {
    // 29.50 is cut to 29.5, while 30.00 loses its zeros and then its point, leaving 30.
    std::string s = fmt::format("{:.2f}", value);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative value such as -0.001 formats as -0.00 and is trimmed to -0.
    if (s == "-0") s = "0";
    return s;
}
}  // namespace

void RadarWatchdog::Start() {
    AmbientDebug::Log(TYPE, __func__, "Start");
    _previousTime = Time::Now();
    previousTimeStamp = static_cast<float>(_previousTime);
}

void RadarWatchdog::FixedUpdate() {
    if (++fixedUpdateCount < logPrintTarget) return;
    Report();
    // Reset only after Report, which passes the count to its verbose line.
    fixedUpdateCount = 0;
}

void RadarWatchdog::Report() {
    RadarData* radar = GetRuntime().FindObjectOfType<RadarData>();
    if (!radar) {
        AmbientDebug::Warn(TYPE, __func__, "No RadarData object found");
        // The baselines stay as they are, so the next rate also spans this gap.
        return;
    }
    // A new owner (or one whose counters were reset) counts from 0, not from the last owner's values.
    if (_countedOwner.Get() != radar || radar->radarGenerationId < previousRadarGeneration ||
        radar->nonZeroRadarGenerations < previousNonZeroRadarGenerations) {
        previousRadarGeneration = 0;
        previousNonZeroRadarGenerations = 0;
    }
    _countedOwner = Handle<RadarData>(radar);

    const double now = Time::Now();
    const int n = radar->radarGenerationId - previousRadarGeneration;
    if (n <= 0) {
        AmbientDebug::Warn(TYPE, __func__, "No updates");
    } else {
        const int64_t z = radar->nonZeroRadarGenerations - previousNonZeroRadarGenerations;
        previousNonZeroRadarGenerations = radar->nonZeroRadarGenerations;
        AmbientDebug::VerboseLog(
            TYPE, __func__,
            "During last {0} fixed updates there were {1} RadarData updates including {2} "
            "non zeros",
            fixedUpdateCount, n, z);
        // 150 updates over 6 seconds give 25Hz; a zero or negative interval gives 0Hz instead of a
        // division.
        const double elapsed = now - _previousTime;
        AmbientDebug::Log(TYPE, __func__,
                          "Update rate - " + AtMostTwoDecimals(elapsed > 0 ? n / elapsed : 0.0) + "Hz");
        if (z == 0) AmbientDebug::Warn(TYPE, __func__, "Sensor data is all zeros. Possible stall.");
    }
    // Moved on even after a report without updates, so the next rate covers only its own interval.
    _previousTime = now;
    previousTimeStamp = static_cast<float>(now);
    previousRadarGeneration = radar->radarGenerationId;
}

}  // namespace ambient
