#pragma once
#include <string_view>

#include "engine/core/Clock.h"

namespace ambient {

class Runtime;

// The device's local time of day, one per runtime. It follows the runtime's wall clock in the
// process's time zone until it is set; from then on it reads the time of day it was set to, moving
// on `rate` times as fast as the runtime's unscaled clock (rate 0 holds it there). The player pins
// it from the command line and tests set it directly, so scenes that follow the day are
// reproducible.
class LocalClock {
public:
    static constexpr double MILLISECONDS_PER_DAY = 86'400'000.0;

    // The runtime's own local clock.
    static LocalClock& Of(Runtime& runtime);
    // The current runtime's; without one, this thread's own (following the default clock).
    static LocalClock& Current();

    // Milliseconds since local midnight, in [0, MILLISECONDS_PER_DAY).
    double MillisecondsOfDay() const;
    // 0 at midnight, 0.5 at noon, below 1.
    double DayProgress() const { return MillisecondsOfDay() / MILLISECONDS_PER_DAY; }
    TimeOfDay Read() const;

    // From now on the day reads `millisecondsOfDay` (wrapped into the day), moving on `rate` day
    // milliseconds per unscaled runtime millisecond. A negative rate counts as 0.
    void Set(double millisecondsOfDay, double rate = 0.0);
    // Keeps the time of day it reads now and runs on at `rate`.
    void SetRate(double rate) { Set(MillisecondsOfDay(), rate); }
    // Back to following the wall clock.
    void Follow() { _set = false; }
    bool IsSet() const { return _set; }
    double Rate() const { return _set ? _rate : 1.0; }

    // "HH:MM" or "HH:MM:SS" (24-hour) as milliseconds since midnight; throws std::invalid_argument
    // naming the text when it is not such a time.
    static double ParseTimeOfDay(std::string_view text);

private:
    double UnscaledSeconds() const;
    TimeOfDay WallTimeOfDay() const;

    const Clock* _clock = nullptr;  // null: the current runtime's clock (Time)
    bool _set = false;
    double _setMilliseconds = 0.0;
    double _setAtSeconds = 0.0;
    double _rate = 0.0;
};

}  // namespace ambient
