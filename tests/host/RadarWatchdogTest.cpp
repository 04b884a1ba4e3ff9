#include "host/RadarWatchdog.h"

#include "host/facade/AmbientDebug.h"

#include "tests/host/HostRig.h"
#include "tests/radar/RadarTestFrames.h"

namespace ambient::testing {
namespace {

constexpr double FIXED_STEP = 0.02;  // 50 Hz
constexpr int CELLS = 144;

// The loader's watchdog over scenes of the rig, driven one fixed step per frame so that the radar
// feed's rate is exact.
class RadarWatchdogTest : public HostRig {
public:
    std::string nonZeroFrame = test::FrameJson(12, 12, test::Filled(CELLS, 40, 5, 10));
    std::string zeroFrame = test::FrameJson(12, 12, test::Filled(CELLS, 0, 0, 0));

    void LoadAndWait(const std::string& name, bool radar) {
        const size_t before = host.calls.size();
        Load(static_cast<long long>(before), Simple(name, radar));
        ASSERT_TRUE(RunUntil([&] {
            for (size_t i = before; i < host.calls.size(); ++i)
                if (host.calls[i].rfind("onUnitySceneLoaded", 0) == 0) return true;
            return false;
        }));
        _step = 0;
    }
    // `seconds` of 50 Hz steps, with a radar frame to `target` every `every` steps (none for 0).
    void Feed(double seconds, const std::string& target, int every, const std::string& frame) {
        const int steps = static_cast<int>(std::lround(seconds / FIXED_STEP));
        for (int i = 0; i < steps; ++i) Step(target, every, frame);
    }
    // Runs on until a report was just made, so that the next reports each cover whole 6 s periods
    // of what is fed after this, however long the load took.
    void FeedToNextReport(const std::string& target, int every, const std::string& frame) {
        RadarWatchdog* watchdog = GameManager::gameManager->radarWatchdog.Get();
        ASSERT_NE(watchdog, nullptr);
        do Step(target, every, frame);
        while (watchdog->fixedUpdateCount != 0);
        log.lines.clear();
        _step = 0;
    }
    void Step(const std::string& target, int every, const std::string& frame) {
        if (every > 0 && (_step % every) == 0) app->PostMessage(target, "UpdateData", frame);
        ++_step;
        app->Frame(FIXED_STEP);
    }
    std::vector<std::string> Lines(std::string_view text) const {
        std::vector<std::string> out;
        for (auto& l : log.lines)
            if (l.text.find(text) != std::string::npos) out.push_back(l.text);
        return out;
    }

private:
    long _step = 0;
};

TEST_F(RadarWatchdogTest, TenHertzFeedReportsTenHertzEverySixSeconds) {
    LoadAndWait("radar", true);
    FeedToNextReport("radarRoot", 5, nonZeroFrame);  // the report that spans the load is not looked at

    Feed(30.0, "radarRoot", 5, nonZeroFrame);
    const std::vector<std::string> rates = Lines("Update rate - ");
    ASSERT_EQ(rates.size(), 5u);
    for (const std::string& line : rates)
        EXPECT_EQ(line, fmt::format("RadarWatchdog-Report({}): Update rate - 10Hz",
                                    AmbientDebug::CurrentThreadId()));
    EXPECT_TRUE(Lines("No updates").empty());
    EXPECT_TRUE(Lines("Possible stall").empty());
}

TEST_F(RadarWatchdogTest, RatesBelowOneHertzAndFractionsKeepTwoDecimals) {
    LoadAndWait("slow", true);
    FeedToNextReport("slowRoot", 0, nonZeroFrame);
    // 7 frames in 6 s: 1.1666… Hz.
    Feed(6.0, "slowRoot", 43, nonZeroFrame);
    EXPECT_THAT(Lines("Update rate - "), ::testing::ElementsAre(::testing::EndsWith("Update rate - 1.17Hz")));
}

TEST_F(RadarWatchdogTest, SceneWithoutRadarOwnerWarnsEveryReport) {
    LoadAndWait("plain", false);
    FeedToNextReport("", 0, "");
    Feed(18.0, "", 0, "");
    const auto warnings = Lines("No RadarData object found");
    EXPECT_EQ(warnings.size(), 3u);
    for (auto& l : log.lines)
        if (l.text.find("No RadarData object found") != std::string::npos) {
            EXPECT_EQ(l.level, LogLevel::Warning);
        }
    EXPECT_TRUE(Lines("Update rate").empty());
}

TEST_F(RadarWatchdogTest, FramesThatAreAllZeroWarnOfAStall) {
    LoadAndWait("zeros", true);
    FeedToNextReport("zerosRoot", 5, nonZeroFrame);
    Feed(12.0, "zerosRoot", 5, zeroFrame);
    // Frames still arrive (the rate is reported) but none carries data.
    EXPECT_EQ(Lines("Update rate - 10Hz").size(), 2u);
    EXPECT_EQ(Lines("Sensor data is all zeros. Possible stall.").size(), 2u);
    log.lines.clear();
    Feed(6.0, "zerosRoot", 5, nonZeroFrame);
    EXPECT_TRUE(Lines("Possible stall").empty());
}

TEST_F(RadarWatchdogTest, FeedThatStopsReportsNoUpdates) {
    LoadAndWait("stops", true);
    FeedToNextReport("stopsRoot", 5, nonZeroFrame);
    Feed(12.0, "stopsRoot", 0, nonZeroFrame);
    EXPECT_EQ(Lines("No updates").size(), 2u);
    EXPECT_TRUE(Lines("Update rate").empty());
}

TEST_F(RadarWatchdogTest, SceneChangeGivesNoFalseNoUpdatesAndNoHiddenStall) {
    // The first owner takes many frames, so its counters are well ahead of the next owner's.
    LoadAndWait("first", true);
    Feed(30.0, "firstRoot", 5, nonZeroFrame);
    log.lines.clear();

    LoadAndWait("second", true);
    Feed(12.0, "secondRoot", 5, nonZeroFrame);
    EXPECT_TRUE(Lines("No updates").empty());
    EXPECT_TRUE(Lines("Possible stall").empty());
    const auto rates = Lines("Update rate - ");
    ASSERT_FALSE(rates.empty());
    EXPECT_THAT(rates.back(), ::testing::EndsWith("Update rate - 10Hz"));

    // A stall on the new owner is still seen: its non-zero count is compared with its own.
    log.lines.clear();
    LoadAndWait("third", true);
    Feed(12.0, "thirdRoot", 5, zeroFrame);
    EXPECT_TRUE(Lines("No updates").empty());
    EXPECT_GE(Lines("Sensor data is all zeros. Possible stall.").size(), 1u);
}

}  // namespace
}  // namespace ambient::testing
