#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/data/FieldCodec.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticSlot.h"

namespace ambient {

// The host's wind data, nested as it sends it: weatherRaw.weatherReport.wind.
struct Wind {
    float windSpeedDegrees = 0.0f;  // direction, 0 to 360
    float windSpeedValue = 0.0f;
};
AMBIENT_DECLARE_TYPE(Wind);

struct WeatherReport {
    Wind wind;
};
AMBIENT_DECLARE_TYPE(WeatherReport);

struct WeatherRaw {
    WeatherReport weatherReport;
};
AMBIENT_DECLARE_TYPE(WeatherRaw);

// One weather key and how it reads on the five weather signals.
struct WeatherWeights {
    std::string_view key;
    float dayness, cloudiness, drippiness, coldness, clearness;
};

// The single owner of the host's environment record. Every frame it turns the raw values and the
// local time of day into slowly smoothed signals between 0 and 1 for the painterly scenes. It lives
// for the whole process: the first one survives scene loads, a later one removes its own object.
class DataObject : public Component {
public:
    static constexpr int WEATHER_KEY_COUNT = 41;
    static StaticSlot<DataObject> dataObject;

    // Host inputs.
    bool presence = false;
    std::string temperatureUnit = "F";
    int temperatureValue = 0;
    std::string weatherIcon = "0";
    std::string widgetsState = "0";  // "MAXIMIZED" counts as open
    float weatherTemperatureCelsius = 0.0f;
    float weatherTemperatureFarenheit = 0.0f;
    float lux = 0.0f;
    WeatherRaw weatherRaw;

    // Tuning.
    float timeOverride = 0.0f;  // day progress, 0 to 1
    bool useTimeOverride = false;
    float goldenhourBumpOffset = 0.3f;  // the evening golden hour is at 1 - offset
    float goldenhourBumpWidth = 0.15f;
    float goldenhourCurviness = 4.0f;

    // Outputs.
    float smoothPresence = 0.0f;
    float smoothTemperatureValue = 0.0f;  // in temperatureUnit
    std::array<float, WEATHER_KEY_COUNT> smoothWeatherIcons{};
    float smoothWidgetsState = 0.0f;
    float smoothLux = 0.0f;
    float smoothDayness = 1.0f;
    float smoothCloudiness = 0.0f;
    float smoothDrippiness = 0.0f;
    float smoothColdness = 0.0f;
    float smoothClearness = 1.0f;
    float smoothNooniness = 0.0f;
    float smoothNightiness = 0.0f;
    float smoothGoldenhourness = 0.0f;
    float smoothDayProgress = 0.0f;
    float smoothWindSpeedDegrees = 0.0f;
    float smoothWindSpeedValue = 0.0f;

    bool driveFromOscillators = false;
    float continuousSmoothingAlpha = 0.001f;
    float discreteSmoothingAlpha = 2e-5f;

    // The host's "UpdateData": overwrites the fields named in the JSON object, then logs the inputs.
    // Malformed text raises JsonParseError and changes nothing.
    void UpdateData(std::string_view data);

    void Awake() override;
    void Update() override;

    // The ordinal of a weather key; 0 ("UNKNOWN") for a key not in the table.
    static int WeatherOrdinal(std::string_view key);
    // The table's row for an ordinal; row 0 outside the table.
    static const WeatherWeights& WeatherRow(int ordinal);
    // Moves an angle-like value the short way round the cycle [low, high] by alpha of the step.
    static float modularLerp(float value, float target, float alpha, float low, float high);

private:
    std::string _logLine;  // reused, so a host record allocates nothing once it has grown
};
AMBIENT_DECLARE_TYPE(DataObject);

namespace detail {
// A null in place of a nested wind record leaves the record as it is: the host sends null when it
// has no report, and the records must always exist.
template <class T>
struct NullKeepsRecordCodec {
    static constexpr FieldKind KIND = FieldKind::Record;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return v.IsNull() || CheckRecord(v, DescribeType(TypeTag<T>{}), ctx);
    }
    static void Apply(const JsonValue& v, T& out, MappingContext& ctx) {
        if (!v.IsNull()) ApplyRecord(v, &out, DescribeType(TypeTag<T>{}), ctx);
    }
    static void Write(const T& value, JsonWriter& w) { WriteRecord(&value, DescribeType(TypeTag<T>{}), w); }
};
}  // namespace detail

template <>
struct FieldCodec<WeatherRaw> : detail::NullKeepsRecordCodec<WeatherRaw> {};
template <>
struct FieldCodec<WeatherReport> : detail::NullKeepsRecordCodec<WeatherReport> {};
template <>
struct FieldCodec<Wind> : detail::NullKeepsRecordCodec<Wind> {};

}  // namespace ambient
