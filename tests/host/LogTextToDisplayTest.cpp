/*
 * Checks the log overlay and the radar thumbnails by stepping a runtime that holds the overlay
 * component. The text tests log lines, run a frame and then read the overlay's text; the
 * radar-absence test counts captured log lines instead. The thumbnail test feeds radar frames,
 * renders the scene into a texture and samples its pixels. The component types are registered
 * before the overlay is created.
 */
#include "host/LogTextToDisplay.h"

#include <regex>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "host/HostTypes.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/radar/RadarTestFrames.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

// Cuts the text at its line breaks, so "a\nb\n" gives two lines and an empty text gives none. A
// tail without a break is not returned, but it fails the expectation.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line break";
    return out;
}

class LogTextToDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHostTypes();
        RegisterRadarTypes();
        overlay = runtime.CreateObject("Overlay")->AddComponent<LogTextToDisplay>();
    }
    // Holds the object that overlay points into. It is new for each test, so no text or radar
    // object carries over.
    Runtime runtime;
    LogTextToDisplay* overlay = nullptr;
};

TEST_F(LogTextToDisplayTest, ShowsExactlyTheLastLinesStampedWithTheNewestTime) {
    struct Case {
        int maxLines;
        int logged;
    };
    // The cases are more lines than fit, fewer than fit, room for a single line, and as many as
    // fit.
    for (const Case c : {Case{8, 20}, Case{8, 3}, Case{1, 5}, Case{3, 3}}) {
        SCOPED_TRACE(fmt::format("maxLines {} logged {}", c.maxLines, c.logged));
        Runtime fresh;
        auto* overlay = fresh.CreateObject("Overlay")->AddComponent<LogTextToDisplay>();
        overlay->maxLines = c.maxLines;
        overlay->OnValidate();
        fresh.Frame(1.0 / 60);  // its start-up lines ("hello", no radar yet) go before ours
        for (int i = 0; i < c.logged; ++i) Log::Info(fmt::format("line {}", i));
        fresh.Frame(1.0 / 60);
        const std::vector<std::string> lines = SplitLines(overlay->OverlayText());
        // Ours are the newest; the start-up lines fill what room is left before them.
        const int startUp = 2, shown = std::min(c.maxLines, c.logged);
        ASSERT_EQ(static_cast<int>(lines.size()), std::min(c.maxLines, c.logged + startUp));
        // Group 1 is the whole stamp, group 2 its hour and group 3 the message. The space in front
        // is part of the format.
        const std::regex stamped(R"( (\d{4}-\d{2}-\d{2} \| (\d{2}):\d{2}:\d{2}\.\d{3}) (.*))");
        std::string stamp;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(lines[i], m, stamped)) << lines[i];
            const int ours = i - (static_cast<int>(lines.size()) - shown);
            if (ours >= 0) {
                EXPECT_EQ(m[3].str(), fmt::format("line {}", c.logged - shown + ours));
            }
            const int hour = std::stoi(m[2].str());
            // This runs at whatever time of day it is; the FormatStamp test pins down an afternoon
            // hour.
            EXPECT_TRUE(hour >= 1 && hour <= 12) << "a 12-hour clock";
            if (i == 0) stamp = m[1].str();
            EXPECT_EQ(m[1].str(), stamp) << "every line carries the newest message's time";
        }
    }
}

TEST_F(LogTextToDisplayTest, SaysHelloWhenEnabledAndStopsListeningWhenDisabled) {
    runtime.Frame(1.0 / 60);
    EXPECT_THAT(overlay->OverlayText(), ::testing::HasSubstr(" hello\n"));

    overlay->SetEnabled(false);
    Log::Info("while disabled");
    // Enabling says hello again, so the text has to end with that line, with nothing from the
    // disabled time in it.
    overlay->SetEnabled(true);
    runtime.Frame(1.0 / 60);
    EXPECT_THAT(overlay->OverlayText(), ::testing::Not(::testing::HasSubstr("while disabled")));
    EXPECT_THAT(overlay->OverlayText(), ::testing::EndsWith(" hello\n"));

    overlay->maxLines = 0;  // nothing to show is an empty overlay, not a failure
    overlay->OnValidate();
    runtime.Frame(1.0 / 60);
    EXPECT_EQ(overlay->OverlayText(), "");
}

TEST_F(LogTextToDisplayTest, MissingRadarDataIsSaidOncePerAbsence) {
    LogCapture log;
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0 / 60);
    auto count = [&] {
        size_t n = 0;
        for (auto& l : log.lines) n += l.text == "No/Null radar data. Ignoring update.";
        return n;
    };
    // Thirty frames without radar give one line, not thirty.
    EXPECT_EQ(count(), 1u);

    SceneObject* radarObject = runtime.CreateObject("Radar");
    radarObject->AddComponent<RadarData>();
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0 / 60);
    // Having had a radar object arms the message again, so the second absence adds exactly one
    // line over its ten frames.
    runtime.Destroy(radarObject);
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0 / 60);
    EXPECT_EQ(count(), 2u);
}

TEST(LogTextToDisplayStamp, FormatsDateTwelveHourClockAndMilliseconds) {
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 15;
    local.tm_min = 7;
    local.tm_sec = 9;
    // Leaves it to mktime to work out daylight saving; a fixed value could shift the hour in some
    // time zones.
    local.tm_isdst = -1;
    const auto time =
        std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(42);
    // 15:07:09 local time becomes 03:07:09, and the 42 ms are padded to three digits.
    EXPECT_EQ(LogTextToDisplay::FormatStamp(time), "2026-03-04 | 03:07:09.042");
}

// A person standing in one cell, shown in all four thumbnails.
TEST_F(LogTextToDisplayTest, RadarThumbnailsShowAPersonInOneCell) {
    test::Context();
    constexpr int W = 640, H = 200;
    Screen::SetSize(W, H);
    // The stamps in the log change from run to run and could not match a reference image.
    overlay->showLog = false;
    SceneObject* cam = runtime.CreateObject("Main Camera");
    cam->GetTransform().SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->SetBackgroundColor(Color(0.1f, 0.12f, 0.2f, 1));
    RadarData* radar = runtime.CreateObject("Radar")->AddComponent<RadarData>();
    // With neither axis inverted, a cell's place in the arrays is also its place in the thumbnail.
    radar->invertDataYAxis = false;
    radar->invertDataXAxis = false;
    test::FrameArrays a = test::Filled(144, 0, 0, 0);
    constexpr int CX = 3, CY = 8;  // column 3, row 8 (rows count up from the bottom)
    // Cells are stored row by row, 12 to a row: 3 + 8 * 12 = 99.
    a.energy[CX + CY * 12] = 255;
    a.depth[CX + CY * 12] = 19;
    a.velocity[CX + CY * 12] = 255;
    for (int i = 0; i < 5; ++i) {
        radar->UpdateData(test::FrameJson(12, 12, a));
        runtime.Frame(1.0 / 60);
    }

    RenderWorld world;
    auto target = RenderTexture::Create(W, H);
    world.Render(runtime, *target);
    const test::Image img = test::Read(*target);
    EXPECT_TRUE(test::MatchesReference(img, "radar_thumbnails"));

    // Each thumbnail is 120 px for 12 cells: the lit cell's centre, and an empty cell beside it.
    const int cell = overlay->textureDisplaySize / 12, gap = overlay->textureMargin;
    for (int i = 0; i < 3; ++i) {  // energy, depth, velocity are raw: one white cell
        SCOPED_TRACE(i);
        // The four thumbnails are laid out against the right edge, so i = 0 starts four widths and
        // gaps from it. The fourth one is checked by the reference image alone.
        const int x0 = W - (4 - i) * (overlay->textureDisplaySize + gap);
        // Image rows count down from the top while radar rows count up, so row 8 is drawn as row
        // 11 - 8 = 3. With 10 px cells the centre lies 35 px right of x0 and 35 px below the gap.
        const int px = x0 + CX * cell + cell / 2, py = gap + (11 - CY) * cell + cell / 2;
        EXPECT_TRUE(test::Near(img.At(px, py), {255, 255, 255, 255}, 3));
        EXPECT_TRUE(test::Near(img.At(px + 2 * cell, py), {0, 0, 0, 255}, 3));
    }
    // The screen size is shared by the whole process and outlives this fixture, so it is set back
    // for later tests.
    Screen::SetSize(1920, 1080);
}

}  // namespace
}  // namespace ambient
