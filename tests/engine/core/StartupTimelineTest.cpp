#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/StartupTimeline.h"

using ambient::StartupTimeline;

// Each phase once, at its first mark, in the order the phases happened, from any thread.
TEST(StartupTimelineTest, KeepsEachPhasesFirstMarkInOrder) {
    StartupTimeline::Reset();
    EXPECT_EQ(StartupTimeline::Summary(), "");
    StartupTimeline::Mark("graphics up");
    std::vector<std::thread> loaders;
    for (int i = 0; i < 4; ++i) loaders.emplace_back([] { StartupTimeline::Mark("package read"); });
    for (std::thread& t : loaders) t.join();
    StartupTimeline::Mark("graphics up");
    StartupTimeline::Mark("first frame");

    const std::string summary = StartupTimeline::Summary();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        summary, m, std::regex(R"(graphics up (\d+) ms, package read (\d+) ms, first frame (\d+) ms)")))
        << summary;
    EXPECT_LE(std::stoi(m[1]), std::stoi(m[2]));
    EXPECT_LE(std::stoi(m[2]), std::stoi(m[3]));
}

TEST(StartupTimelineTest, CountsFromTheProcessStart) {
    const double first = StartupTimeline::MillisecondsSinceProcessStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double second = StartupTimeline::MillisecondsSinceProcessStart();
    EXPECT_GT(first, 0);
    // Both from the same start: the clock in between is exact.
    EXPECT_GE(second - first, 20);
    EXPECT_LT(first, 10 * 60 * 1000.0) << "not this process's start";
}
