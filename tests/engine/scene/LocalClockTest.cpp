/*
 * Drives a runtime's local clock through its modes: following the wall clock, running from a set
 * time at a chosen rate, and standing still. A fixed wall clock and the UTC time zone make each
 * expected time of day exact. A second test covers the parser that turns text into milliseconds
 * since midnight.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/scene/LocalClock.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

TEST(LocalClockTest, FollowsTheWallClockUntilSetThenRunsAtItsRateAndWrapsAtMidnight) {
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer only
    // tells whether TZ was set at all.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "UTC", 1);
    tzset();
    Runtime rt;
    // 2026-03-01 13:30:15.250 UTC
    rt.GetClock().SetWallClock([] { return 1772371815250LL; });
    LocalClock& clock = LocalClock::Of(rt);
    EXPECT_FALSE(clock.IsSet());
    EXPECT_DOUBLE_EQ(clock.MillisecondsOfDay(), (13 * 3600 + 30 * 60 + 15) * 1000.0 + 250);

    // At rate 60 half a second of frame time adds 30 seconds, giving 23:59:30; the next full
    // second adds 60 more and wraps to 00:00:30.
    clock.Set(LocalClock::ParseTimeOfDay("23:59:00"), 60.0);
    EXPECT_EQ(clock.Read().hour, 23);
    rt.Frame(0.5);
    EXPECT_DOUBLE_EQ(clock.MillisecondsOfDay(), (23 * 3600 + 59 * 60 + 30) * 1000.0);
    rt.Frame(1.0);  // past midnight
    const TimeOfDay t = clock.Read();
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 30);
    EXPECT_NEAR(clock.DayProgress(), 30.0 / 86400, 1e-12);

    // The time scale of scene time leaves it alone: it runs on unscaled time.
    rt.GetClock().SetTimeScale(0.0f);
    // Changing the rate keeps the time reached: 30 s plus 2 s at rate 1 is 32000 ms.
    clock.SetRate(1.0);
    rt.Frame(2.0);
    EXPECT_NEAR(clock.MillisecondsOfDay(), 32'000.0, 1e-6);

    clock.Set(-1000.0);  // wrapped into the day, held
    rt.Frame(10.0);
    EXPECT_DOUBLE_EQ(clock.MillisecondsOfDay(), LocalClock::MILLISECONDS_PER_DAY - 1000.0);

    // Each runtime has its own.
    Runtime other;
    EXPECT_FALSE(LocalClock::Of(other).IsSet());
    // The wall clock function returns a constant, so following it again gives the first reading.
    clock.Follow();
    EXPECT_DOUBLE_EQ(clock.MillisecondsOfDay(), (13 * 3600 + 30 * 60 + 15) * 1000.0 + 250);

    // An unset TZ is removed again rather than left empty, so later tests see the environment as
    // it was.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(LocalClockTest, ParsesTwentyFourHourTimesAndNamesWhatItRefuses) {
    EXPECT_DOUBLE_EQ(LocalClock::ParseTimeOfDay("00:00"), 0.0);
    EXPECT_DOUBLE_EQ(LocalClock::ParseTimeOfDay("07:05:09"), (7 * 3600 + 5 * 60 + 9) * 1000.0);
    EXPECT_DOUBLE_EQ(LocalClock::ParseTimeOfDay("23:59:59"), 86'399'000.0);
    for (const char* bad :
         {"", "24:00", "7:30", "12:60", "12:00:60", "12:00:", "12-00", "-1:00", "12:00:00Z", "noon"}) {
        // Refusal means std::invalid_argument with the input quoted in its message; a missing
        // throw is recorded without stopping the loop, so the remaining inputs are still tried.
        try {
            LocalClock::ParseTimeOfDay(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos)
                << e.what();
        }
    }
}
