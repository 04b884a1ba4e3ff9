/*
 * Drives a Clock with chosen frame durations, so every expected time and step count can be worked
 * out by hand. A frame begins with its duration, then runs the fixed steps it owes, each opened
 * and closed in turn. Scene, unscaled and fixed time are compared over long runs, skips, stalls
 * and a changed time scale. One test reads the clock through the static Time functions, which need
 * a current clock set first and cleared afterwards.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace ambient {
namespace {

// Runs one frame the way the runtime does; returns the fixed steps run.
int RunFrame(Clock& clock, double dt) {
    clock.BeginFrame(dt);
    // The count is taken once, before any step runs, so the loop bound does not shift while the
    // steps use up the time owed.
    const int steps = clock.FixedStepsDue();
    for (int i = 0; i < steps; ++i) {
        clock.BeginFixedStep();
        clock.EndFixedStep();
    }
    return steps;
}

TEST(Clock, AWeekAtSixtyFramesStaysExact) {
    Clock clock;
    const double dt = 1.0 / 60;
    const float frame = static_cast<float>(dt);
    // 36,288,000 frames, enough for a tiny error per frame to add up to something the checks below
    // would notice.
    const std::int64_t frames = 7LL * 24 * 3600 * 60;
    std::int64_t steps = 0;
    bool everyFrameExact = true;
    for (std::int64_t i = 0; i < frames; ++i) {
        steps += RunFrame(clock, dt);
        // Compared exactly: a delta taken as the difference of two large running times would lose
        // digits as the week goes on.
        everyFrameExact &= clock.DeltaTime() == frame;
    }
    EXPECT_TRUE(everyFrameExact);
    EXPECT_EQ(clock.FrameCount(), std::uint64_t(frames));
    EXPECT_NEAR(clock.Now(), 7.0 * 24 * 3600, 1e-6);
    EXPECT_NEAR(clock.UnscaledTime(), 7.0 * 24 * 3600, 1e-6);
    // Steps of 1/50 s make 30,240,000 in the week. The week is a whole number of them, so nothing
    // is left over and fixed time equals scene time exactly.
    EXPECT_EQ(steps, 7LL * 24 * 3600 * 50);
    EXPECT_EQ(clock.FixedTime(), clock.Now());
    // Three frames of 1/60 s are exactly two and a half fixed steps, whatever the day.
    EXPECT_EQ(RunFrame(clock, dt) + RunFrame(clock, dt) + RunFrame(clock, dt), 2);
    // The first three frames left half a step over. With another two and a half steps that makes
    // exactly three.
    EXPECT_EQ(RunFrame(clock, dt) + RunFrame(clock, dt) + RunFrame(clock, dt), 3);
}

// Skipping moves scene, fixed and unscaled time together and owes no fixed steps; frames after it
// step exactly as they did before.
TEST(Clock, SkipMovesEveryReadingWithoutAFrame) {
    Clock clock;
    const double dt = 1.0 / 60;
    RunFrame(clock, dt);
    clock.Skip(30 * 86400.0);
    EXPECT_EQ(clock.FrameCount(), 1u);
    EXPECT_DOUBLE_EQ(clock.FrameTime(), 30 * 86400.0 + dt);
    // The frame before the skip was shorter than a fixed step, so fixed time holds the skipped 30
    // days alone while frame time also has that 1/60 s.
    EXPECT_DOUBLE_EQ(clock.FixedTime(), 30 * 86400.0);
    EXPECT_EQ(clock.UnscaledTime(), clock.FrameTime());
    // 1/60 s left over before the skip plus two more frames: exactly two fixed steps of 1/50 s.
    EXPECT_EQ(RunFrame(clock, dt) + RunFrame(clock, dt), 2);
    EXPECT_DOUBLE_EQ(clock.FixedTime(), 30 * 86400.0 + 0.04);
    // A negative skip changes nothing: the time stays at the 30 days plus the three frames run.
    clock.Skip(-5.0);
    EXPECT_DOUBLE_EQ(clock.FrameTime(), 30 * 86400.0 + 3 * dt);
}

TEST(Clock, FloatFrameDurationsSumWithoutRoundingDrift) {
    Clock clock;
    const float dt = 1.0f / 60;
    const std::int64_t frames = 2'000'000;
    for (std::int64_t i = 0; i < frames; ++i) clock.BeginFrame(dt);
    // The float 1/60 differs slightly from the double one, so the expected sum widens the same
    // float instead of using 1.0 / 60.
    EXPECT_NEAR(clock.Now(), double(dt) * frames, 1e-6);
    EXPECT_EQ(clock.DeltaTime(), dt);
}

TEST(Clock, FixedStepsReadTheFixedClock) {
    Clock clock;
    Time::SetCurrent(&clock);
    EXPECT_EQ(RunFrame(clock, 0.01), 0);
    // 0.01 s is left from the frame before, so 0.045 s is due: two steps of 0.02 s, with 0.005 s
    // kept for later.
    clock.BeginFrame(0.035);
    EXPECT_EQ(clock.FixedStepsDue(), 2);
    clock.BeginFixedStep();
    EXPECT_TRUE(Time::InFixedStep());
    // Inside a step Time reports the fixed step and the fixed time, not the frame's 0.035 s.
    // Outside it the frame's values return.
    EXPECT_EQ(Time::DeltaTime(), 0.02f);
    EXPECT_NEAR(Time::Now(), 0.02, 1e-12);
    clock.EndFixedStep();
    clock.BeginFixedStep();
    EXPECT_NEAR(Time::Now(), 0.04, 1e-12);
    clock.EndFixedStep();
    EXPECT_FALSE(Time::InFixedStep());
    EXPECT_EQ(Time::DeltaTime(), 0.035f);
    EXPECT_NEAR(Time::Now(), 0.045, 1e-12);
    EXPECT_EQ(Time::FrameCount(), 2u);
    // Time refers to this local clock, so it has to let go before the clock is destroyed. Without
    // a clock, Now gives 0 and the fixed step reads 0.02.
    Time::SetCurrent(nullptr);
    EXPECT_EQ(Time::Now(), 0.0);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST(Clock, StallsAreCappedAndBadDurationsIgnored) {
    Clock clock;
    clock.SetMaxFixedStepsPerFrame(5);
    // Three seconds would owe 150 steps. The cap runs five, so fixed time moves only 0.1 s.
    EXPECT_EQ(RunFrame(clock, 3.0), 5);
    EXPECT_NEAR(clock.FixedTime(), 0.1, 1e-12);
    EXPECT_EQ(RunFrame(clock, 0.02), 1);  // the dropped backlog does not come back
    // Such a frame still runs, but it adds no time, owes no step and reports a delta of zero.
    for (double bad : {-1.0, double(NAN), 0.0}) {
        const double before = clock.Now();
        EXPECT_EQ(RunFrame(clock, bad), 0);
        EXPECT_EQ(clock.Now(), before);
        EXPECT_EQ(clock.DeltaTime(), 0.0f);
    }
    clock.SetFixedDeltaTime(0);  // a zero step would never end the frame
    EXPECT_GT(clock.FixedDeltaTime(), 0.0f);
    EXPECT_LE(RunFrame(clock, 1.0), 5);
}

TEST(Clock, TimeScaleSlowsSceneTimeOnly) {
    Clock clock;
    clock.SetTimeScale(0.5f);
    // Two real seconds at half speed are one scene second. Fixed steps follow scene time, so 50 of
    // them run, not 100.
    for (int i = 0; i < 100; ++i) RunFrame(clock, 0.02);
    EXPECT_NEAR(clock.Now(), 1.0, 1e-9);
    EXPECT_NEAR(clock.UnscaledTime(), 2.0, 1e-9);
    EXPECT_EQ(clock.DeltaTime(), 0.01f);
    EXPECT_EQ(clock.UnscaledDeltaTime(), 0.02f);
    EXPECT_EQ(clock.FixedStepCount(), 50u);
    EXPECT_NEAR(clock.SmoothDeltaTime(), 0.01f, 1e-6f);
}

TEST(Clock, WallClockIsInjectableAndGivesLocalTimeOfDay) {
    const char* previous = std::getenv("TZ");
    // Copied before setenv runs, because that call may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "UTC", 1);
    tzset();
    Clock clock;
    // 2026-03-01 13:30:15.250 UTC
    const std::int64_t ms = 1772371815250LL;
    clock.SetWallClock([ms] { return ms; });
    EXPECT_EQ(clock.WallClockMilliseconds(), ms);
    const TimeOfDay t = clock.LocalTimeOfDay();
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 15);
    EXPECT_EQ(t.millisecond, 250);
    EXPECT_NEAR(t.Hours(), 13.5 + 15.25 / 3600, 1e-9);
    // The division into seconds has to round down. Rounding towards zero would give second 0 with
    // a millisecond of -1, instead of 59 and 999.
    clock.SetWallClock([] { return -1LL; });  // a millisecond before the epoch
    EXPECT_EQ(clock.LocalTimeOfDay().second, 59);
    EXPECT_EQ(clock.LocalTimeOfDay().millisecond, 999);
    // The time zone belongs to the whole process, so later tests need it back. A variable that was
    // not set is removed, which is not the same as setting it to empty.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace ambient
