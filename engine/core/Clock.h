#pragma once
#include <cstdint>
#include <functional>

namespace ambient {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    // Hours since local midnight, fraction included (13:30 -> 13.5).
    double Hours() const { return hour + minute / 60.0 + second / 3600.0 + millisecond / 3600000.0; }
};

// The runtime's clock. Time is kept as an integer count of ticks that divide every common frame rate
// exactly (1/705600000 s), so "now" stays exact for days and fixed steps never drift against frames.
class Clock {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 705'600'000;
    static constexpr int DEFAULT_MAX_FIXED_STEPS = 8;

    Clock();

    // Starts a frame of dt seconds (scaled by the time scale for scene time, unscaled as given).
    void BeginFrame(double dt);
    // Moves every reading of the clock on by `seconds` without a frame: no frame counted, no fixed
    // step owed. Long-run tests start a runtime days in this way.
    void Skip(double seconds);
    // Fixed steps to run for this frame; each is bracketed by BeginFixedStep/EndFixedStep.
    int FixedStepsDue() const;
    void BeginFixedStep();
    void EndFixedStep();
    bool InFixedStep() const { return _inFixedStep; }
    // How far scene time has run past the last fixed step, in fixed steps: in [0, 1) once a frame's
    // steps are done. Renderers place interpolated bodies by it.
    double FixedStepFraction() const;

    // Scene time; inside a fixed step, the fixed-step clock.
    double Now() const;
    // Frame duration; inside a fixed step, the fixed step.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    double FrameTime() const { return ToSeconds(_timeTicks); }
    double FixedTime() const { return ToSeconds(_fixedTimeTicks); }
    double UnscaledTime() const { return ToSeconds(_unscaledTicks); }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float SmoothDeltaTime() const { return _smoothDeltaTime; }
    std::uint64_t FrameCount() const { return _frameCount; }
    std::uint64_t FixedStepCount() const { return _fixedStepCount; }

    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(double seconds);
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    // Fixed steps owed beyond this are dropped, so a stalled frame does not run physics for a minute.
    int MaxFixedStepsPerFrame() const { return _maxFixedSteps; }
    void SetMaxFixedStepsPerFrame(int steps) { _maxFixedSteps = steps < 1 ? 1 : steps; }

    // Milliseconds since the Unix epoch; the system clock unless a source is injected.
    std::int64_t WallClockMilliseconds() const;
    void SetWallClock(std::function<std::int64_t()> source) { _wallClock = std::move(source); }
    // Local time of day of the wall clock, in the process's time zone.
    TimeOfDay LocalTimeOfDay() const;

    static constexpr double ToSeconds(std::int64_t ticks) { return double(ticks) / double(TICKS_PER_SECOND); }

private:
    // Converts seconds to ticks, carrying the rounding remainder so that sums of durations stay exact.
    static std::int64_t ToTicks(double seconds, double& remainder);

    std::int64_t _timeTicks = 0;
    std::int64_t _unscaledTicks = 0;
    std::int64_t _fixedTimeTicks = 0;
    std::int64_t _fixedAccumulator = 0;
    std::int64_t _fixedStepTicks = 0;
    double _scaledRemainder = 0.0;
    double _unscaledRemainder = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _smoothDeltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1.0f;
    std::uint64_t _frameCount = 0;
    std::uint64_t _fixedStepCount = 0;
    int _maxFixedSteps = DEFAULT_MAX_FIXED_STEPS;
    int _fixedStepsLeft = 0;
    bool _inFixedStep = false;
    std::function<std::int64_t()> _wallClock;
};

}  // namespace ambient
