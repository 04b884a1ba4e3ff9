#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ambient-player/ContactSheet.h"
#include "app/ambient-player/PlayerRadar.h"
#include "engine/package/PngDecoder.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
};

// Runs the player with stderr discarded; stdout is what a host sees.
Result Player(const std::string& args) {
    const std::string command = std::string(PLAYER) + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Scratch(const std::string& name) {
    return std::string(SCRATCH_DIR) + "/" + name;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ambient::Image ReadPng(const std::string& path) {
    const std::string bytes = ReadText(path);
    return ambient::PngDecoder::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::uint8_t Red(const ambient::Image& image, std::uint32_t x, std::uint32_t y) {
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

TEST(PlayerTest, RecordingPlaysBackAndProbesAsItsScenario) {
    const std::string recording = Scratch("walk.json");
    std::remove(recording.c_str());
    ASSERT_EQ(Player("record --radar sim:walk --seconds 2 -o " + recording).status, 0);

    const Result fromFile = Player("probe --radar " + recording + " --seconds 1 --fps 20");
    const Result fromSim = Player("probe --radar sim:walk --seconds 1 --fps 20");
    ASSERT_EQ(fromFile.status, 0);
    EXPECT_NE(fromFile.out.find("{\"event\": \"radar\", \"gen\": 10}"), std::string::npos)
        << "10 frames a second";
    EXPECT_EQ(fromFile.out, fromSim.out) << "a recording replays exactly what was recorded";

    const std::string log = Scratch("playback.log");
    const Result run =
        Player("run --package " RADAR_PACKAGE " --radar " + recording + " --seconds 1 --log " + log);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("host: onRadarEnabledSceneStarted(\"\")"), std::string::npos);
    const std::string text = ReadText(log);
    EXPECT_EQ(text.find("error:"), std::string::npos) << text;
    EXPECT_EQ(text.find("no radar owner"), std::string::npos) << "frames wait for the owner's start";
}

TEST(PlayerTest, ScriptedPointerFeedsThePointerPerson) {
    const std::string script = Scratch("pointer.jsonl");
    std::ofstream(script) << "{\"t\": 0.2, \"target\": \"ambient-player\", \"method\": \"SetPointer\", "
                             "\"arg\": {\"x\": 0.2, \"y\": 0.5, \"distance\": 1.5}}\n";
    const std::string log = Scratch("pointer.log");
    const Result r = Player("run --package " RADAR_PACKAGE " --radar pointer --script " + script +
                            " --seconds 0.5 --log " + log);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("host: onRadarEnabledSceneStarted(\"\")"), std::string::npos);
    const std::string text = ReadText(log);
    EXPECT_EQ(text.find("error:"), std::string::npos) << text;
    EXPECT_EQ(text.find("warning: Message"), std::string::npos) << "player lines stay in the player";
}

TEST(PlayerTest, ScriptedKeysAndButtonsRunAndMistypedOnesStopTheRunFirst) {
    struct Case {
        const char* method;
        const char* arg;
        int status;
    };
    const Case cases[] = {
        {"Key", R"({"key": "Space", "down": true})", 0},
        {"Key", R"({"key": "Escape"})", 0},
        {"PointerButton", R"({"button": 1, "down": false})", 0},
        {"Key", R"({"key": "space"})", 1},
        {"Key", R"({"down": true})", 1},
        {"Key", R"({"key": "A", "down": 1})", 1},
        {"PointerButton", R"({"button": 3})", 1},
        {"Press", R"({"key": "Space"})", 1},
    };
    for (const Case& c : cases) {
        const std::string script = Scratch("keys.jsonl");
        std::ofstream(script) << "{\"t\": 0.1, \"target\": \"ambient-player\", \"method\": \"" << c.method
                              << "\", \"arg\": " << c.arg << "}\n";
        const std::string log = Scratch("keys.log");
        std::remove(log.c_str());
        const Result r =
            Player("run --package " LINES_PACKAGE " --script " + script + " --seconds 0.3 --log " + log);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.arg;
        if (c.status == 0) {
            EXPECT_NE(r.out.find("host: onUnitySceneLoadedSuccessfully(\"1\")"), std::string::npos);
            EXPECT_EQ(ReadText(log).find("warning: Message"), std::string::npos)
                << "player lines stay in the player";
        } else {
            EXPECT_EQ(r.out.find("host:"), std::string::npos) << "stopped before running";
        }
    }
}

TEST(PlayerTest, BadRadarSourcesFailBeforeRunning) {
    for (const std::string& args : std::vector<std::string>{
             "record --radar sim:dance --seconds 1 -o " + Scratch("x.json"),
             "record --radar " + Scratch("walk.json") + " --seconds 1 -o " + Scratch("x.json"),
             "probe --radar sim:dance --seconds 1", "probe --radar /nonexistent.json --seconds 1",
             "run --package " LINES_PACKAGE " --radar sim:dance --seconds 0.1",
             "run --package " LINES_PACKAGE " --size 320by180 --seconds 0.1"}) {
        const Result r = Player(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.out.find("host:"), std::string::npos) << args;
    }
}

TEST(PlayerTest, PngOutputShowsTheSceneAndStatsArePrinted) {
    const std::string png = Scratch("lines.png");
    std::remove(png.c_str());
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.5 --size 320x180 --out " + png +
                            " --stats --log " + Scratch("lines.log"));
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("host: onUnitySceneLoadedSuccessfully(\"1\")"), std::string::npos);
    EXPECT_NE(r.out.find("stats: frames 30  logic "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("draw calls 1"), std::string::npos) << r.out;
    const ambient::Image image = ReadPng(png);
    ASSERT_EQ(image.width, 320u);
    ASSERT_EQ(image.height, 180u);
    EXPECT_GT(Red(image, 160, 90), 200) << "the line across the middle";
    EXPECT_LT(Red(image, 5, 5), 40) << "the background in the corner";
}

TEST(PlayerTest, WrittenFramesStartWithTheLoadedSceneAndKeepToTheRunLength) {
    const std::string dir = Scratch("frames/");
    std::filesystem::remove_all(dir);
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.3 --fps 10 --size 64x36 --out " +
                            dir + " --log " + Scratch("frames.log"));
    ASSERT_EQ(r.status, 0);
    // Waiting for the load neither writes frames nor lets the first one show the empty scene.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_000000.png", "frame_000001.png", "frame_000002.png"}));
    ASSERT_FALSE(names.empty());
    EXPECT_GT(Red(ReadPng(dir + names[0]), 32, 18), 200);
}

TEST(PlayerTest, HeadlessRunsDrawNothingAndNeedNoGraphics) {
    const std::string log = Scratch("headless.log");
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.3 --stats --log " + log);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("draw calls 0 (max 0)"), std::string::npos) << r.out;
    const std::string text = ReadText(log);
    EXPECT_EQ(text.find("error:"), std::string::npos) << text;
}

TEST(PlayerTest, ContactSheetTilesFramesFromTheWholeRun) {
    const std::string png = Scratch("sheet.png");
    std::remove(png.c_str());
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.5 --size 160x90 --contact-sheet " +
                            png + " --contact-frames 6 --log " + Scratch("sheet.log"));
    ASSERT_EQ(r.status, 0);
    const ambient::Image image = ReadPng(png);
    ASSERT_EQ(image.width, 480u);
    ASSERT_EQ(image.height, 180u);
    for (std::uint32_t tile = 0; tile < 6; ++tile)
        EXPECT_GT(Red(image, (tile % 3) * 160 + 80, (tile / 3) * 90 + 45), 200) << "tile " << tile;
}

TEST(ContactSheetTest, PicksFramesEvenlyFromFirstToLast) {
    struct Case {
        int count;
        long long total;
        std::vector<long long> frames;
        int columns, rows;
    };
    // Frames a second apart: the frame at time f is frame f.
    for (const Case& c : {Case{6, 60, {0, 12, 24, 35, 47, 59}, 3, 2}, Case{1, 10, {9}, 1, 1},
                          Case{4, 3, {0, 1, 2}, 2, 2}, Case{3, 1, {0}, 1, 1}, Case{0, 10, {}, 0, 0}}) {
        ContactSheet sheet(c.count, {{0.0, static_cast<double>(c.total - 1)}}, 1.0);
        std::vector<long long> picked;
        for (long long f = 0; f < c.total; ++f)
            if (sheet.Wants(static_cast<double>(f), 1.0)) {
                picked.push_back(f);
                const std::vector<std::uint8_t> pixel(4, static_cast<std::uint8_t>(f));
                sheet.Add(pixel, 1, 1);
            }
        EXPECT_EQ(picked, c.frames) << c.count << " of " << c.total;
        EXPECT_EQ(sheet.Columns(), c.columns);
        EXPECT_EQ(sheet.Rows(), c.rows);
        // Left to right, then top to bottom; unused tiles stay black.
        for (size_t i = 0; i < picked.size(); ++i) EXPECT_EQ(sheet.Pixels()[i * 4], picked[i]);
    }
    ContactSheet sheet(2, {{0.0, 1.0}}, 1.0);
    const std::vector<std::uint8_t> small(4), large(16);
    sheet.Add(small, 1, 1);
    EXPECT_THROW(sheet.Add(large, 2, 2), std::invalid_argument);
    EXPECT_THROW(ContactSheet(3, {{0.0, 0.0}}, 1.0).Write(Scratch("never.png")), std::runtime_error);
}

TEST(ContactSheetTest, RowsGiveEachSceneItsMomentsAndTilesAreShrunk) {
    // Two scenes of 10 frames each, three moments each; 4 × 2 frames shrunk by 2 to 2 × 1 tiles.
    ContactSheet sheet(3, {{0.0, 9.0}, {10.0, 19.0}}, 1.0, 2, ContactSheet::Layout::Rows);
    ASSERT_EQ(sheet.Columns(), 3);
    ASSERT_EQ(sheet.Rows(), 2);
    std::vector<long long> picked;
    for (long long f = 0; f < 20; ++f)
        if (sheet.Wants(static_cast<double>(f), 1.0)) {
            picked.push_back(f);
            // The left pixel pair averages f and f + 2, the right pair is white.
            std::vector<std::uint8_t> frame(4 * 2 * 4, 255);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    for (int c = 0; c < 3; ++c)
                        frame[(y * 4 + x) * 4 + c] = static_cast<std::uint8_t>(f + (x + y) % 2 * 2);
            sheet.Add(frame, 4, 2);
        }
    EXPECT_EQ(picked, (std::vector<long long>{0, 5, 9, 10, 15, 19}));
    ASSERT_EQ(sheet.Width(), 6);
    ASSERT_EQ(sheet.Height(), 1 * 2);
    for (size_t i = 0; i < picked.size(); ++i) {
        const size_t row = i / 3, column = i % 3;
        const size_t left = (row * 6 + column * 2) * 4;
        EXPECT_EQ(sheet.Pixels()[left], picked[i] + 1) << "tile " << i;
        EXPECT_EQ(sheet.Pixels()[left + 4], 255) << "tile " << i;
    }
}

TEST(PlayerRadarTest, PointerPersonStandsWhereThePointerIs) {
    struct Case {
        float x, wheel, x_metres, distance;
    };
    // The view is 90° wide, so at 2.5 m the screen's edges are 2.5 m to either side.
    for (const Case& c : {Case{0.5f, 0, 0, 2.5f}, Case{0.0f, 0, -2.5f, 2.5f}, Case{1.0f, 0, 2.5f, 2.5f},
                          Case{1.0f, 4, 1.5f, 1.5f}, Case{0.75f, -4, 1.75f, 3.5f}, Case{0.5f, 100, 0, 0.5f},
                          Case{2.0f, -100, 5.5f, 5.5f}}) {
        PlayerRadar radar;
        radar.Open("pointer");
        radar.SetPointer(c.x, c.wheel);
        EXPECT_NEAR(radar.PersonX(), c.x_metres, 1e-5f) << c.x << " " << c.wheel;
        EXPECT_NEAR(radar.PersonDistance(), c.distance, 1e-5f) << c.x << " " << c.wheel;
    }
    PlayerRadar radar;
    radar.Open("pointer");
    int frames = 0;
    for (; radar.Due(1.0); ++frames) ASSERT_NE(radar.NextFrame().find("\"energy\""), std::string_view::npos);
    EXPECT_EQ(frames, 11) << "10 a second, the first at 0";
    radar.Restart();
    EXPECT_TRUE(radar.Due(0.0));
}

}  // namespace
