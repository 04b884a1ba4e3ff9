#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ambient {

// The environment record a host sends, as the simulator makes it.
struct SimEnvironment {
    bool presence = true;
    int temperatureValue = 60;  // °F
    std::string_view weatherIcon = "DAY_SUNNY";
    std::string_view widgetsState = "MINIMIZED";
    float lux = 0.0f;
    float windSpeedDegrees = 0.0f;
    float windSpeedValue = 0.0f;
    float timeOverride = 0.0f;  // day progress, sent with useTimeOverride
};

// Preset environment sequences, each a function of time since it began, repeating after Period().
// "day" compresses a day into DAY_SECONDS: the time override sweeps 0 → 1; the weather goes from a
// clear night to sunny, cloudy, rain and clear again; the wind rises and falls; the widgets are
// minimised, then maximised in the evening. Its records also speed the environment owner's
// smoothing up by the same factor, so a fade of minutes on the TV takes seconds.
class EnvironmentScenario {
public:
    enum class Kind { Day };
    static constexpr double DAY_SECONDS = 240.0;
    static constexpr double RECORDS_PER_SECOND = 2.0;

    explicit EnvironmentScenario(Kind kind = Kind::Day) : _kind(kind) {}
    static std::optional<EnvironmentScenario> FromName(std::string_view name);
    static constexpr std::string_view NAMES = "day";

    std::string_view Name() const;
    double Period() const { return DAY_SECONDS; }
    SimEnvironment At(double seconds) const;
    // The record due at `seconds` as one line of JSON with its time `t` and the sped-up smoothing
    // factors.
    void WriteRecord(double seconds, std::string& out) const;

private:
    Kind _kind;
};

}  // namespace ambient
