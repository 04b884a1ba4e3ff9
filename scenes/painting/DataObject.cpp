/*
 * Holds the latest data from the host and eases derived values toward it. UpdateData reads JSON
 * into the object and logs the raw values; Update then moves each smoothed value part of the way
 * to its target, which comes from the raw fields, the weather table's row for the icon, or curves
 * over the day's progress. The first instance to wake becomes the shared one and outlives scene
 * loads. The smoothing alphas are fractions per Update, not per second.
 */
#include "scenes/painting/DataObject.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "scenes/painting/ShapingCurves.h"

namespace ambient {

// Each level of the nested weather data has its own registration, so that
// weatherRaw.weatherReport.wind can be followed by name.
AMBIENT_REGISTER_TYPE(Wind, [](auto& t) {
    t.Field("windSpeedDegrees", &Wind::windSpeedDegrees).Field("windSpeedValue", &Wind::windSpeedValue);
});
AMBIENT_REGISTER_TYPE(WeatherReport, [](auto& t) { t.Field("wind", &WeatherReport::wind); });
AMBIENT_REGISTER_TYPE(WeatherRaw, [](auto& t) { t.Field("weatherReport", &WeatherRaw::weatherReport); });

AMBIENT_REGISTER_COMPONENT(DataObject, [](auto& t) {
    using D = DataObject;
    t.Field("presence", &D::presence)
        .Field("temperatureUnit", &D::temperatureUnit)
        .Field("temperatureValue", &D::temperatureValue)
        .Field("weatherIcon", &D::weatherIcon)
        .Field("widgetsState", &D::widgetsState)
        .Field("weatherTemperatureCelsius", &D::weatherTemperatureCelsius)
        .Field("weatherTemperatureFarenheit", &D::weatherTemperatureFarenheit)
        .Field("lux", &D::lux)
        .Field("weatherRaw", &D::weatherRaw)
        .Field("timeOverride", &D::timeOverride)
        .Field("useTimeOverride", &D::useTimeOverride)
        .Field("goldenhourBumpOffset", &D::goldenhourBumpOffset)
        .Field("goldenhourBumpWidth", &D::goldenhourBumpWidth)
        .Field("goldenhourCurviness", &D::goldenhourCurviness)
        .Field("smoothPresence", &D::smoothPresence)
        .Field("smoothTemperatureValue", &D::smoothTemperatureValue)
        .Field("smoothWeatherIcons", &D::smoothWeatherIcons)
        .Field("smoothWidgetsState", &D::smoothWidgetsState)
        .Field("smoothLux", &D::smoothLux)
        .Field("smoothDayness", &D::smoothDayness)
        .Field("smoothCloudiness", &D::smoothCloudiness)
        .Field("smoothDrippiness", &D::smoothDrippiness)
        .Field("smoothColdness", &D::smoothColdness)
        .Field("smoothClearness", &D::smoothClearness)
        .Field("smoothNooniness", &D::smoothNooniness)
        .Field("smoothNightiness", &D::smoothNightiness)
        .Field("smoothGoldenhourness", &D::smoothGoldenhourness)
        .Field("smoothDayProgress", &D::smoothDayProgress)
        .Field("smoothWindSpeedDegrees", &D::smoothWindSpeedDegrees)
        .Field("smoothWindSpeedValue", &D::smoothWindSpeedValue)
        .Field("driveFromOscillators", &D::driveFromOscillators)
        .Field("continuousSmoothingAlpha", &D::continuousSmoothingAlpha)
        .Field("discreteSmoothingAlpha", &D::discreteSmoothingAlpha)
        .Method("UpdateData", &D::UpdateData);
});

// The one shared instance, claimed in Awake by whichever object finds the slot empty.
StaticSlot<DataObject> DataObject::dataObject;

namespace {

// Day, cloud, drip, cold, clear per key, in ordinal order.
constexpr std::array<WeatherWeights, DataObject::WEATHER_KEY_COUNT> WEATHER_TABLE{{
    {"UNKNOWN", 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    {"DAY_SUNNY", 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    {"DAY_MOSTLY_SUNNY", 1.0f, 0.2f, 0.0f, 0.0f, 0.9f},
    {"DAY_PARTLY_SUNNY", 1.0f, 0.4f, 0.0f, 0.0f, 0.8f},
    {"DAY_INTERMITTENT_CLOUDS", 1.0f, 0.5f, 0.0f, 0.0f, 0.7f},
    {"DAY_HAZY_SUNSHINE", 1.0f, 0.4f, 0.0f, 0.0f, 0.7f},
    {"DAY_MOSTLY_CLOUDY", 0.9f, 0.9f, 0.0f, 0.0f, 0.6f},
    {"DAY_CLOUDY", 0.8f, 1.0f, 0.0f, 0.0f, 0.5f},
    {"DAY_OVERCAST", 0.8f, 1.0f, 0.0f, 0.0f, 0.5f},
    {"DAY_FOG", 0.8f, 0.8f, 0.1f, 0.0f, 0.4f},
    {"DAY_SHOWERS", 1.0f, 0.2f, 0.4f, 0.0f, 0.3f},
    {"DAY_MOSTLY_CLOUDY_WITH_SHOWERS", 0.9f, 0.9f, 0.4f, 0.0f, 0.4f},
    {"DAY_PARTLY_SUNNY_WITH_SHOWERS", 1.0f, 0.4f, 0.4f, 0.0f, 0.5f},
    {"DAY_T_STORMS", 1.0f, 0.2f, 1.0f, 0.0f, 0.0f},
    {"DAY_MOSTLY_CLOUDY_WITH_T_STORMS", 0.9f, 0.9f, 1.0f, 0.0f, 0.3f},
    {"DAY_PARTLY_SUNNY_WITH_T_STORMS", 1.0f, 0.4f, 1.0f, 0.0f, 0.4f},
    {"DAY_RAIN", 0.8f, 1.0f, 1.0f, 0.0f, 0.0f},
    {"DAY_FLURRIES", 1.0f, 0.1f, 0.3f, 0.0f, 0.3f},
    {"DAY_MOSTLY_CLOUDY_WITH_FLURRIES", 0.9f, 0.9f, 0.3f, 0.7f, 0.35f},
    {"DAY_PARTLY_SUNNY_WITH_FLURRIES", 1.0f, 0.4f, 0.3f, 0.7f, 0.25f},
    {"DAY_SNOW", 0.9f, 1.0f, 1.0f, 1.0f, 0.0f},
    {"DAY_MOSTLY_CLOUDY_WITH_SNOW", 0.9f, 0.9f, 1.0f, 1.0f, 0.22f},
    {"DAY_ICE", 1.0f, 0.0f, 0.0f, 1.0f, 0.2f},
    {"DAY_SLEET", 1.0f, 0.3f, 1.0f, 0.8f, 0.2f},
    {"DAY_FREEZING_RAIN", 0.9f, 0.9f, 1.0f, 0.4f, 0.24f},
    {"DAY_RAIN_AND_SNOW", 0.9f, 0.9f, 1.0f, 0.6f, 0.24f},
    {"DAY_HOT", 1.0f, 0.0f, 0.0f, 0.0f, 0.9f},
    {"DAY_COLD", 1.0f, 0.0f, 0.0f, 0.6f, 0.9f},
    {"DAY_WINDY", 1.0f, 0.0f, 0.0f, 0.0f, 0.9f},
    {"NIGHT_CLEAR", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    {"NIGHT_MOSTLY_CLEAR", 0.0f, 0.2f, 0.0f, 0.0f, 0.9f},
    {"NIGHT_PARTLY_CLOUDY", 0.0f, 0.0f, 0.0f, 0.0f, 0.8f},
    {"NIGHT_INTERMITTENT_CLOUDS", 0.0f, 0.5f, 0.0f, 0.0f, 0.7f},
    {"NIGHT_HAZE_MOONLIGHT", 0.0f, 0.4f, 0.0f, 0.0f, 0.7f},
    {"NIGHT_MOSTLY_CLOUDY", 0.0f, 0.9f, 0.0f, 0.0f, 0.6f},
    {"NIGHT_PARTLY_CLOUDY_WITH_SHOWERS", 0.0f, 0.4f, 0.4f, 0.0f, 0.5f},
    {"NIGHT_MOSTLY_CLOUDY_WITH_SHOWERS", 0.0f, 0.8f, 0.4f, 0.0f, 0.4f},
    {"NIGHT_PARTLY_CLOUDY_WITH_T_STORMS", 0.0f, 0.4f, 1.0f, 0.0f, 0.3f},
    {"NIGHT_MOSTLY_CLOUDY_WITH_T_STORMS", 0.0f, 0.8f, 1.0f, 0.0f, 0.5f},
    {"NIGHT_MOSTLY_CLOUDY_WITH_FLURRIES", 0.0f, 0.8f, 0.3f, 0.7f, 0.25f},
    {"NIGHT_MOSTLY_CLOUDY_WITH_SNOW", 0.0f, 0.8f, 1.0f, 1.0f, 0.22f},
}};

// Moves s the fraction a of the way to v: 0 leaves it, 1 lands on v. With a = 0.1, going from 0
// toward 1 gives 0.1, then 0.19, in ever smaller steps.
void SmoothToward(float& s, float v, float a) {
    const float d = v - s;
    // Host values near opposite ends of the float range differ by more than a float holds (inf, then
    // NaN for good); their weighted mean still fits.
    s = std::isfinite(d) ? s + d * a : s * (1.0f - a) + v * a;
}

}  // namespace

// Matches the exact text, case included. An unlisted key gives 0, the UNKNOWN row, which carries
// the same weights as DAY_SUNNY, so the result is a valid index whatever the host sends.
int DataObject::WeatherOrdinal(std::string_view key) {
    for (int i = 0; i < WEATHER_KEY_COUNT; ++i)
        if (WEATHER_TABLE[static_cast<std::size_t>(i)].key == key) return i;
    return 0;
}

// An ordinal outside the table also falls back to row 0, so the reference is to a real row in
// every case.
const WeatherWeights& DataObject::WeatherRow(int ordinal) {
    return WEATHER_TABLE[ordinal >= 0 && ordinal < WEATHER_KEY_COUNT ? static_cast<std::size_t>(ordinal) : 0];
}

// Interpolates on a circle where low and high meet, going the shorter way round. From 350 to 10 on
// 0 to 360 the direct step is -340 and the wrapping one 20; alpha 0.75 then reaches 365, which
// comes back as 5. Inputs outside the range are clamped, not wrapped, so 370 counts as 360.
float DataObject::modularLerp(float value, float target, float alpha, float low, float high) {
    const float a = Mathf::Clamp(value, low, high);
    const float b = Mathf::Clamp(target, low, high);
    const float range = high - low;
    const float direct = b - a;
    float step = direct;
    if (a > b) {
        const float wrapping = (b - a) + range;
        if (wrapping < a - b) step = wrapping;
    } else {
        // The mirrored case: from 10 to 350 the direct step is 340 and the wrapping one -20. When
        // both ways are equally long, as from 0 to 180, the strict comparison keeps the direct
        // one.
        const float wrapping = (b - a) - range;
        if (std::fabs(wrapping) < b - a) step = wrapping;
    }
    float r = a + step * Mathf::Clamp01(alpha);
    // The step is never longer than half the range, so a single correction brings the result back.
    if (r < low)
        r = r + range;
    else if (r > high)
        r = low + (r - high);
    return r;
}

// Both calls act on the whole scene object, so the other components on it persist or go along with
// this one. Waking again as the registered instance changes nothing.
void DataObject::Awake() {
    if (!dataObject) {
        Log::Info("Setting DataObject");
        dataObject = this;
        GetRuntime().DontDestroyOnLoad(&GetSceneObject());
    } else if (dataObject.Get() != this) {
        Log::Info("Dupe DataObject");
        GetRuntime().Destroy(&GetSceneObject());
    }
}

void DataObject::UpdateData(std::string_view data) {
    JsonMapper::ForThread().FromJsonOverwrite(data, *this);
    // The line is a member that is cleared rather than built anew, so its storage is reused
    // between updates.
    _logLine.clear();
    fmt::format_to(std::back_inserter(_logLine),
                   "UpdateData(): lux:{} temperatureUnit:{} temperatureValue:{} presence:{} weatherIcon:{} "
                   "widgetsState:{}",
                   lux, temperatureUnit, temperatureValue, presence ? "True" : "False", weatherIcon,
                   widgetsState);
    Log::Info(_logLine);
}

void DataObject::Update() {
    // Clamped to 0 to 1 so that a step can neither overshoot its target nor move away from it. The
    // discrete alpha serves presence, temperature, weather and wind; the continuous one serves the
    // widgets' state, lux and the values drawn from the time of day.
    const float ad = Mathf::Clamp01(discreteSmoothingAlpha);
    const float ac = Mathf::Clamp01(continuousSmoothingAlpha);

    SmoothToward(smoothPresence, presence ? 1.0f : 0.0f, ad);
    SmoothToward(smoothTemperatureValue, static_cast<float>(temperatureValue), ad);
    // The current icon's weight heads for 1 and all others for 0, so a change of icon crossfades.
    // As every weight uses the same alpha, weights that sum to 1 go on doing so, up to rounding.
    const int k = WeatherOrdinal(weatherIcon);
    for (int i = 0; i < WEATHER_KEY_COUNT; ++i)
        SmoothToward(smoothWeatherIcons[static_cast<std::size_t>(i)], i == k ? 1.0f : 0.0f, ad);
    // Any state other than MAXIMIZED counts as 0.
    SmoothToward(smoothWidgetsState, widgetsState == "MAXIMIZED" ? 1.0f : 0.0f, ac);
    SmoothToward(smoothLux, lux, ac);

    // The same ordinal picks the row, so these five values ease in step with the icon weights.
    const WeatherWeights& row = WeatherRow(k);
    SmoothToward(smoothDayness, row.dayness, ad);
    SmoothToward(smoothCloudiness, row.cloudiness, ad);
    SmoothToward(smoothDrippiness, row.drippiness, ad);
    SmoothToward(smoothColdness, row.coldness, ad);
    SmoothToward(smoothClearness, row.clearness, ad);

    const float p =
        useTimeOverride ? timeOverride : static_cast<float>(LocalClock::Of(GetRuntime()).DayProgress());
    // Distance from midday, stretched to 0 to 1: 0 at noon, 1 at midnight, with n its mirror. At
    // 18:00 p is 0.75 and both are 0.5, so morning and evening hours equally far from noon give
    // the same nooniness and nightiness.
    const float r = 2.0f * std::fabs(Mathf::Clamp01(p) - 0.5f);
    const float n = 1.0f - r;
    const float nooniness = ShapingCurves::sCurve(n, 5.0f);
    const float nightiness = ShapingCurves::sCurve(r, 3.0f);
    // Takes p itself, not the folded r, and its shape comes from reflected fields, while the two
    // curves above have fixed strengths of 5 and 3.
    const float goldenhourness = ShapingCurves::sClamp(
        ShapingCurves::doubleBumpMap(p, goldenhourBumpOffset, goldenhourBumpWidth), goldenhourCurviness);
    SmoothToward(smoothNooniness, nooniness, ac);
    SmoothToward(smoothNightiness, nightiness, ac);
    SmoothToward(smoothGoldenhourness, goldenhourness, ac);
    SmoothToward(smoothDayProgress, p, ac);

    const Wind& wind = weatherRaw.weatherReport.wind;
    // An angle needs the circular form: plain smoothing from 350 to 10 would swing back through
    // 180. The speed below has no such seam.
    smoothWindSpeedDegrees = modularLerp(smoothWindSpeedDegrees, wind.windSpeedDegrees, ad, 0.0f, 360.0f);
    SmoothToward(smoothWindSpeedValue, wind.windSpeedValue, ad);
}

}  // namespace ambient
