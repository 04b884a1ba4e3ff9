/*
 * Computes the simulated environment as a function of time alone: the time is reduced to a
 * position p in the repeating day, and weather, widgets, temperature, light and wind follow from
 * p. The writer formats one such moment as a line of JSON, without the newline, and adds the
 * smoothing factors for the compressed day. Nothing is kept between calls, so moments can be asked
 * for in any order.
 */
#include "scenes/painting/sim/EnvironmentScenario.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include <fmt/format.h>

namespace ambient {

namespace {

// The defaults of the environment owner's per-frame smoothing factors.
constexpr double CONTINUOUS_ALPHA = 0.001;
constexpr double DISCRETE_ALPHA = 2e-5;

// The factor that does in one frame what `alpha` does in `frames` frames.
double Compressed(double alpha, double frames) {
    // Each frame leaves 1 - alpha of the remaining gap, so n frames leave that to the power n.
    return 1.0 - std::pow(1.0 - alpha, frames);
}

}  // namespace

std::optional<EnvironmentScenario> EnvironmentScenario::FromName(std::string_view name) {
    if (name == "day") return EnvironmentScenario(Kind::Day);
    return std::nullopt;
}

std::string_view EnvironmentScenario::Name() const {
    return "day";
}

SimEnvironment EnvironmentScenario::At(double seconds) const {
    constexpr double PI = std::numbers::pi;
    double p = std::fmod(seconds, DAY_SECONDS) / DAY_SECONDS;
    // fmod keeps the sign of its first argument: -60 seconds give -0.25, which becomes 0.75.
    if (p < 0.0) p += 1.0;
    SimEnvironment e;
    e.timeOverride = static_cast<float>(p);
    // Night runs across the wrap, from 0.82 through 1 to 0.25, so the tests below only see values
    // between those bounds.
    const bool night = p < 0.25 || p >= 0.82;
    if (night)
        e.weatherIcon = "NIGHT_CLEAR";
    else if (p < 0.45)
        e.weatherIcon = "DAY_SUNNY";
    else if (p < 0.6)
        e.weatherIcon = "DAY_CLOUDY";
    else if (p < 0.75)
        e.weatherIcon = "DAY_RAIN";
    else
        e.weatherIcon = "DAY_SUNNY";
    e.widgetsState = p >= 0.85 ? "MAXIMIZED" : "MINIMIZED";
    // Warmest mid-afternoon, coolest before dawn; rain takes a few degrees off.
    double temperature = 58.0 + 16.0 * std::sin(2.0 * PI * (p - 0.375));
    if (e.weatherIcon == "DAY_RAIN") temperature -= 5.0;
    e.temperatureValue = static_cast<int>(std::lround(temperature));
    // Half a sine wave from p = 0.25 to 0.75, cut off at 0 outside it. At p = 0.5 daylight is 1
    // and the clouds let 0.45 through, so lux is 2 + 900 * 0.45 = 407.
    const double daylight = std::max(0.0, std::sin(PI * (p - 0.25) / 0.5));
    const double cover = e.weatherIcon == "DAY_CLOUDY" ? 0.45 : e.weatherIcon == "DAY_RAIN" ? 0.3 : 1.0;
    e.lux = static_cast<float>(2.0 + 900.0 * daylight * cover);
    const double gust = std::sin(PI * p);
    e.windSpeedValue = static_cast<float>(1.0 + 9.0 * gust * gust);
    e.windSpeedDegrees = static_cast<float>(std::fmod(200.0 + 120.0 * p, 360.0));
    return e;
}

void EnvironmentScenario::WriteRecord(double seconds, std::string& out) const {
    const SimEnvironment e = At(seconds);
    out.clear();
    auto it = std::back_inserter(out);
    fmt::format_to(
        it,
        "{{\"t\":{},\"presence\":{},\"temperatureUnit\":\"F\",\"temperatureValue\":{},\"weatherIcon\":\"{}\","
        "\"widgetsState\":\"{}\",\"lux\":{},\"weatherRaw\":{{\"weatherReport\":{{\"wind\":{{"
        "\"windSpeedDegrees\":{},\"windSpeedValue\":{}}}}}}},\"useTimeOverride\":true,\"timeOverride\":{}",
        seconds, e.presence, e.temperatureValue, e.weatherIcon, e.widgetsState, e.lux, e.windSpeedDegrees,
        e.windSpeedValue, e.timeOverride);
    // Every frame here stands for as many frames of a TV day as the day is compressed.
    const double frames = 86'400.0 / DAY_SECONDS;
    // Also closes the object the first format left open. With 86400 / 240 = 360 frames, 0.001
    // becomes about 0.30 and 2e-5 about 0.0072.
    fmt::format_to(it, ",\"continuousSmoothingAlpha\":{},\"discreteSmoothingAlpha\":{}}}",
                   static_cast<float>(Compressed(CONTINUOUS_ALPHA, frames)),
                   static_cast<float>(Compressed(DISCRETE_ALPHA, frames)));
}

}  // namespace ambient
