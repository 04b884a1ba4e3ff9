/*
 * Turns frame durations into integer tick counts for scaled, unscaled and fixed-step time.
 * BeginFrame advances the frame clocks and works out how many fixed steps are owed. The caller
 * then runs that many, each between BeginFixedStep and EndFixedStep, which advance the fixed clock
 * and pay down the accumulator. Readings such as Now switch to the fixed clock while a step is
 * open.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ambient {

namespace {

// Longer frames than this are taken as this long; keeps the tick arithmetic far from overflow.
constexpr double MAX_FRAME_SECONDS = 1.0e6;
// Equals 70,560 ticks, so the step that BeginFrame divides by cannot round to zero.
constexpr double MIN_FIXED_STEP_SECONDS = 1.0e-4;
constexpr float SMOOTHING = 0.2f;

double SaneDuration(double seconds) {
    if (!(seconds > 0.0)) return 0.0;  // negative and NaN
    return seconds < MAX_FRAME_SECONDS ? seconds : MAX_FRAME_SECONDS;
}

std::int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock::Clock() {
    // Uses the setter because _fixedStepTicks starts at zero and must be set before the first
    // frame; 0.02 s is 14,112,000 ticks.
    SetFixedDeltaTime(0.02);
}

// Two durations of 1.4 ticks give 1 (remainder 0.4), then 1.8 rounds to 2 (remainder -0.2), so the
// total stays within half a tick.
std::int64_t Clock::ToTicks(double seconds, double& remainder) {
    const double exact = seconds * double(TICKS_PER_SECOND) + remainder;
    const double whole = std::nearbyint(exact);
    remainder = exact - whole;
    return static_cast<std::int64_t>(whole);
}

void Clock::BeginFrame(double dt) {
    dt = SaneDuration(dt);
    const double scaled = dt * double(_timeScale);
    _unscaledTicks += ToTicks(dt, _unscaledRemainder);
    const std::int64_t ticks = ToTicks(scaled, _scaledRemainder);
    _timeTicks += ticks;
    _unscaledDeltaTime = static_cast<float>(dt);
    _deltaTime = static_cast<float>(scaled);
    ++_frameCount;
    _smoothDeltaTime =
        _frameCount == 1 ? _deltaTime : _smoothDeltaTime + (_deltaTime - _smoothDeltaTime) * SMOOTHING;

    _fixedAccumulator += ticks;
    std::int64_t due = _fixedAccumulator / _fixedStepTicks;
    // Drops whole steps only, keeping the fraction: with 10.5 steps accumulated and a limit of 8,
    // two are removed and 8.5 remain.
    if (due > _maxFixedSteps) {
        _fixedAccumulator -= (due - _maxFixedSteps) * _fixedStepTicks;
        due = _maxFixedSteps;
    }
    _fixedStepsLeft = due > 0 ? static_cast<int>(due) : 0;
}

void Clock::Skip(double seconds) {
    // A local remainder leaves the frame clocks' carried rounding untouched.
    double remainder = 0.0;
    const std::int64_t ticks = ToTicks(seconds > 0.0 ? seconds : 0.0, remainder);
    _timeTicks += ticks;
    _unscaledTicks += ticks;
    _fixedTimeTicks += ticks;
}

int Clock::FixedStepsDue() const {
    return _fixedStepsLeft;
}

void Clock::BeginFixedStep() {
    _inFixedStep = true;
    _fixedTimeTicks += _fixedStepTicks;
    _fixedAccumulator -= _fixedStepTicks;
    ++_fixedStepCount;
    if (_fixedStepsLeft > 0) --_fixedStepsLeft;
}

void Clock::EndFixedStep() {
    _inFixedStep = false;
}

double Clock::FixedStepFraction() const {
    const double f = double(_fixedAccumulator) / double(_fixedStepTicks);
    // Clamped because the accumulator can hold several steps until the frame's fixed steps have
    // run.
    return f < 0.0 ? 0.0 : f < 1.0 ? f : 1.0;
}

double Clock::Now() const {
    return _inFixedStep ? FixedTime() : FrameTime();
}

void Clock::SetFixedDeltaTime(double seconds) {
    // The negated test also sends NaN to the minimum.
    if (!(seconds >= MIN_FIXED_STEP_SECONDS)) seconds = MIN_FIXED_STEP_SECONDS;
    if (seconds > MAX_FRAME_SECONDS) seconds = MAX_FRAME_SECONDS;
    _fixedDeltaTime = static_cast<float>(seconds);
    _fixedStepTicks = static_cast<std::int64_t>(std::nearbyint(seconds * double(TICKS_PER_SECOND)));
}

void Clock::SetTimeScale(float scale) {
    _timeScale = scale > 0.0f ? scale : 0.0f;
}

std::int64_t Clock::WallClockMilliseconds() const {
    return _wallClock ? _wallClock() : SystemMilliseconds();
}

TimeOfDay Clock::LocalTimeOfDay() const {
    const std::int64_t ms = WallClockMilliseconds();
    std::int64_t seconds = ms / 1000;
    std::int64_t rest = ms % 1000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 ms becomes second -1
    // plus 999 ms.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(rest)};
}

}  // namespace ambient
