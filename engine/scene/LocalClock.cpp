/*
 * Computes a time of day either from the wall clock or, once set, from a stored start value plus
 * elapsed unscaled time multiplied by the rate. Nothing ticks: each read works the time out
 * afresh.
 */
#include "engine/scene/LocalClock.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/CurrentState.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {

double WrapIntoDay(double ms) {
    double wrapped = std::fmod(ms, LocalClock::MILLISECONDS_PER_DAY);
    // fmod keeps the sign of its input, so -3,600,000 (an hour before midnight) becomes
    // 82,800,000, which is 23:00.
    if (wrapped < 0.0) wrapped += LocalClock::MILLISECONDS_PER_DAY;
    // fmod of a value just below a multiple can round up to the day's length itself.
    return wrapped < LocalClock::MILLISECONDS_PER_DAY ? wrapped : 0.0;
}

bool ReadField(std::string_view& text, int max, int& out) {
    if (text.size() < 2) return false;
    const char* end = text.data() + 2;
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both characters must be used, so "7:" fails, and a parsed minus sign, as in "-5", fails the
    // range test. The text is consumed only on success.
    if (ec != std::errc() || ptr != end || out < 0 || out > max) return false;
    text.remove_prefix(2);
    return true;
}

}  // namespace

LocalClock& LocalClock::Of(Runtime& runtime) {
    LocalClock& clock = runtime.Context().Get<LocalClock>();
    clock._clock = &runtime.GetClock();
    return clock;
}

LocalClock& LocalClock::Current() {
    if (Runtime* runtime = Runtime::Current()) return Of(*runtime);
    // This thread's own clock has no `_clock`, so its reads go through Time.
    return CurrentState<LocalClock>();
}

double LocalClock::UnscaledSeconds() const {
    return _clock ? _clock->UnscaledTime() : Time::UnscaledTime();
}

TimeOfDay LocalClock::WallTimeOfDay() const {
    return _clock ? _clock->LocalTimeOfDay() : Time::LocalTimeOfDay();
}

double LocalClock::MillisecondsOfDay() const {
    if (!_set) {
        const TimeOfDay t = WallTimeOfDay();
        return ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
    }
    // Set to noon (43,200,000) at rate 60, ten seconds later it reads 43,200,000 + 60 * 10 * 1000
    // = 43,800,000, which is 12:10.
    return WrapIntoDay(_setMilliseconds + _rate * (UnscaledSeconds() - _setAtSeconds) * 1000.0);
}

TimeOfDay LocalClock::Read() const {
    if (!_set) return WallTimeOfDay();
    const auto ms = static_cast<long long>(std::floor(MillisecondsOfDay()));
    return {static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

void LocalClock::Set(double millisecondsOfDay, double rate) {
    _setMilliseconds = std::isfinite(millisecondsOfDay) ? WrapIntoDay(millisecondsOfDay) : 0.0;
    // NaN and infinity also become 0, which holds the time still.
    _rate = rate > 0.0 && std::isfinite(rate) ? rate : 0.0;
    // SetRate reads the time before it calls Set, so restarting the count here causes no jump.
    _setAtSeconds = UnscaledSeconds();
    _set = true;
}

double LocalClock::ParseTimeOfDay(std::string_view text) {
    std::string_view rest = text;
    int hour = 0, minute = 0, second = 0;
    bool ok = ReadField(rest, 23, hour) && rest.starts_with(':');
    if (ok) {
        rest.remove_prefix(1);
        ok = ReadField(rest, 59, minute);
    }
    if (ok && !rest.empty()) {
        ok = rest.starts_with(':');
        if (ok) {
            rest.remove_prefix(1);
            ok = ReadField(rest, 59, second) && rest.empty();
        }
    }
    if (!ok)
        throw std::invalid_argument("time of day '" + std::string(text) +
                                    "' is not HH:MM or HH:MM:SS (00:00 to 23:59:59)");
    // "07:30" gives (7 * 60 + 30) * 60 * 1000 = 27,000,000.
    return ((hour * 60.0 + minute) * 60.0 + second) * 1000.0;
}

}  // namespace ambient
