/*
 * Runs the player as a separate process and checks what it leaves behind: exit status, "host: "
 * lines on stdout, messages on stderr, and log, PNG and JSON files. Commands that run to their end
 * go through RunCommand into a Result, while BackgroundPlayer keeps one running so that a test can
 * edit its package folder in between. Some tests drive the contact sheet, load tracker and pointer
 * radar directly, without a process. The files share one scratch folder and many have fixed names,
 * so a test removes an old file first where a leftover could pass for a new result.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <simdjson.h>

#include "app/ambient-player/ContactSheet.h"
#include "app/ambient-player/HostScript.h"
#include "app/ambient-player/LoadTracker.h"
#include "app/ambient-player/PlayerRadar.h"
#include "engine/package/PngDecoder.h"

namespace {

struct Result {
    // Stays -1 when the command could not be started or did not exit normally; a real exit status
    // is 0 to 255, so the two cannot be confused.
    int status = -1;
    std::string out, err;
};

// Declared ahead of its definition because RunCommand reads the stderr file with it.
std::string ReadText(const std::string& path);

// Runs a command; stdout is what a host sees, stderr what its user sees.
Result RunCommand(const std::string& command) {
    // CTest runs the cases side by side, each in its own process.
    static int calls = 0;
    // The process id keeps parallel cases apart and the counter keeps calls within one process
    // apart: process 71 writes stderr-71-1.txt, then stderr-71-2.txt.
    const std::string errFile = std::string(SCRATCH_DIR) + "/stderr-" + std::to_string(getpid()) + "-" +
                                std::to_string(++calls) + ".txt";
    Result r;
    // popen hands back stdout alone, so stderr is sent to a file. The command passes through a
    // shell, which splits it at spaces, so paths in it must not contain any.
    FILE* pipe = popen((command + " 2>" + errFile).c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    // Reads until the command closes its stdout. Draining the pipe before pclose matters: a
    // command with much output would otherwise block on a full pipe while this side waits for it.
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    // pclose waits for the command to end, so the stderr file is complete when it is read below.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadText(errFile);
    std::remove(errFile.c_str());
    return r;
}

Result Player(const std::string& args) {
    // `args` is plain command-line text, not a list; the shell does the splitting.
    return RunCommand(std::string(PLAYER) + " " + args);
}

// The host callbacks in the order the player printed them.
std::vector<std::string> HostLines(const std::string& out) {
    // Each kept line loses its six-character "host: " prefix, so `host: onX("")` is returned as
    // `onX("")`. Other stdout lines, such as statistics, are dropped, which lets tests compare the
    // whole list.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("host: ")) lines.push_back(line.substr(6));
    return lines;
}

// The name is used as given, so two processes asking for the same one share a file. Tests that
// must not meet add their process id.
std::string Scratch(const std::string& name) {
    return std::string(SCRATCH_DIR) + "/" + name;
}

// A file that is missing or cannot be opened gives an empty string instead of an error, so a test
// that depends on the file must also look for something in it. Binary mode keeps PNG bytes as they
// are, since ReadPng reads through this too.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ambient::Image ReadPng(const std::string& path) {
    const std::string bytes = ReadText(path);
    // The span only borrows the bytes, so `bytes` has to stay alive for the whole call.
    return ambient::PngDecoder::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Pixels are stored row by row with four bytes each, red first. In a 320 wide image (160, 90) is
// byte (90 * 320 + 160) * 4 = 115840. There is no range check, so tests assert the image's size
// before they rely on it.
std::uint8_t Red(const ambient::Image& image, std::uint32_t x, std::uint32_t y) {
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

TEST(PlayerTest, RecordingPlaysBackAndProbesAsItsScenario) {
    const std::string recording = Scratch("walk.json");
    // Without this, a recording from an earlier run could stand in for one that was not written.
    std::remove(recording.c_str());
    ASSERT_EQ(Player("record --radar sim:walk --seconds 2 -o " + recording).status, 0);

    // Both probes use the same length and rate because their whole outputs are compared. One
    // second lies well inside the two seconds recorded, so the end of the recording plays no part.
    const Result fromFile = Player("probe --radar " + recording + " --seconds 1 --fps 20");
    const Result fromSim = Player("probe --radar sim:walk --seconds 1 --fps 20");
    ASSERT_EQ(fromFile.status, 0);
    EXPECT_NE(fromFile.out.find("{\"event\": \"radar\", \"gen\": 10}"), std::string::npos)
        << "10 frames a second";
    EXPECT_EQ(fromFile.out, fromSim.out) << "a recording replays exactly what was recorded";

    const std::string log = Scratch("playback.log");
    // Plays the same file through a real scene. The log is read afterwards because a radar problem
    // would be reported there and need not change the exit status.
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
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the player opens it. The pointer moves at 0.2 s, inside the 0.5 s run.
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
    // The accepted lines show that "down" may be left out. The refused ones pin the strictness:
    // key names are case-sensitive ("space" is not "Space"), a key must be named, "down" must be a
    // boolean and not 1, button 3 does not exist, and neither does the method "Press".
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
        // All cases log to the same name, so the file is removed to make sure that what is read
        // comes from this case.
        std::remove(log.c_str());
        const Result r =
            Player("run --package " LINES_PACKAGE " --script " + script + " --seconds 0.3 --log " + log);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.arg;
        // An accepted script must reach a loaded scene. A refused one must print no host line at
        // all, which shows that the script is checked as a whole before the scene loads and not
        // when its line falls due at 0.1 s.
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
        // The commands and options here are spelled correctly and only their values are bad, so
        // the status is 1 and not the 2 that a misspelled option gives.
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
    // Half a second without --fps gives 30 frames, so the default rate is 60 a second.
    EXPECT_NE(r.out.find("stats: frames 30  logic "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("draw calls 1"), std::string::npos) << r.out;
    for (const char* phase : {"  submit ", "  gpu wait ", "  readback ", "  encode "})
        EXPECT_NE(r.out.find(phase), std::string::npos) << phase << " in " << r.out;
    // Start-up phase by phase, from the process start.
    const size_t startup = r.out.find("stats: start-up: ");
    // Must hold before the next line, since substr throws when it starts at npos.
    ASSERT_NE(startup, std::string::npos) << r.out;
    // Cuts out the one start-up line, up to its newline, so that a phase name printed elsewhere in
    // the output cannot satisfy the checks.
    const std::string phases = r.out.substr(startup, r.out.find('\n', startup) - startup);
    for (const char* phase :
         {"runtime created ", "package read ", "EGL up ", "scene created ", "first frame drawn "})
        EXPECT_NE(phases.find(phase), std::string::npos) << phase << " in " << phases;
    const ambient::Image image = ReadPng(png);
    // The size is asserted first because the pixel reads below index by it.
    ASSERT_EQ(image.width, 320u);
    ASSERT_EQ(image.height, 180u);
    // Wide limits instead of exact colours leave room for small rendering differences: the line is
    // bright, the background dark.
    EXPECT_GT(Red(image, 160, 90), 200) << "the line across the middle";
    EXPECT_LT(Red(image, 5, 5), 40) << "the background in the corner";
}

TEST(PlayerTest, WrittenFramesStartWithTheLoadedSceneAndKeepToTheRunLength) {
    // The trailing slash lets `dir + names[0]` form a path further down. The folder is emptied
    // first so that frames of an earlier, longer run are not counted.
    const std::string dir = Scratch("frames/");
    std::filesystem::remove_all(dir);
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.3 --fps 10 --size 64x36 --out " +
                            dir + " --log " + Scratch("frames.log"));
    ASSERT_EQ(r.status, 0);
    // Waiting for the load neither writes frames nor lets the first one show the empty scene.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    // A directory is listed in no particular order. The numbers are padded with zeros, so sorting
    // by text is sorting by frame.
    std::sort(names.begin(), names.end());
    // 0.3 s at 10 fps is three frames, numbered from 0.
    EXPECT_EQ(names, (std::vector<std::string>{"frame_000000.png", "frame_000001.png", "frame_000002.png"}));
    // The comparison above does not stop the test when it fails, so names[0] needs its own guard.
    ASSERT_FALSE(names.empty());
    // (32, 18) is the middle of the 64x36 frame, where the line runs; an empty scene would be dark
    // there.
    EXPECT_GT(Red(ReadPng(dir + names[0]), 32, 18), 200);
}

TEST(PlayerTest, HeadlessRunsDrawNothingAndNeedNoGraphics) {
    const std::string log = Scratch("headless.log");
    // Neither --out nor --contact-sheet is given, so nothing asks for a picture; the statistics
    // must then show no draw call in any frame.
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
    // Six tiles of 160x90 are laid out three across and two down: 3 * 160 = 480 by 2 * 90 = 180.
    ASSERT_EQ(image.width, 480u);
    ASSERT_EQ(image.height, 180u);
    // Samples the centre of each tile. Tile 4 is column 1, row 1, so its centre is (1 * 160 + 80,
    // 1 * 90 + 45) = (240, 135). A tile that was never filled would be black there.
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
        // Six moments over frames 0 to 59 lie 59 / 5 = 11.8 apart: 0, 11.8, 23.6, 35.4, 47.2 and
        // 59, and the nearest frames are taken. A single moment takes the last frame. When more
        // moments are asked for than there are frames, each frame is used once and the grid
        // shrinks with them: three moments of one frame make a 1x1 sheet.
        ContactSheet sheet(c.count, {{0.0, static_cast<double>(c.total - 1)}}, 1.0);
        std::vector<long long> picked;
        for (long long f = 0; f < c.total; ++f)
            if (sheet.Wants(static_cast<double>(f), 1.0)) {
                picked.push_back(f);
                // The picture is a single pixel whose bytes hold the frame number, so a tile in
                // the finished sheet tells which frame it came from. The totals stay below 256, so
                // the number fits.
                const std::vector<std::uint8_t> pixel(4, static_cast<std::uint8_t>(f));
                sheet.Add(pixel, 1, 1);
            }
        EXPECT_EQ(picked, c.frames) << c.count << " of " << c.total;
        EXPECT_EQ(sheet.Columns(), c.columns);
        EXPECT_EQ(sheet.Rows(), c.rows);
        // Left to right, then top to bottom; unused tiles stay black.
        for (size_t i = 0; i < picked.size(); ++i) EXPECT_EQ(sheet.Pixels()[i * 4], picked[i]);
    }
    // The first picture fixes the size for the sheet: 4 bytes are one RGBA pixel, and the 16 bytes
    // of a 2x2 picture are then refused.
    ContactSheet sheet(2, {{0.0, 1.0}}, 1.0);
    const std::vector<std::uint8_t> small(4), large(16);
    sheet.Add(small, 1, 1);
    EXPECT_THROW(sheet.Add(large, 2, 2), std::invalid_argument);
    // A sheet that was given no picture has nothing to write, and Write throws instead of leaving
    // an empty file unnoticed.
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
            // The left 2x2 block becomes a checkerboard with two pixels of f and two of f + 2, so
            // its average is f + 1. Taking one pixel instead of averaging would give f or f + 2.
            // The inner loop stops at 3 to leave alpha at 255.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    for (int c = 0; c < 3; ++c)
                        frame[(y * 4 + x) * 4 + c] = static_cast<std::uint8_t>(f + (x + y) % 2 * 2);
            sheet.Add(frame, 4, 2);
        }
    // The moments are worked out within each scene's own span: 0, 4.5 and 9 for the first, 10,
    // 14.5 and 19 for the second. The halves go to the later frame, 5 and 15.
    EXPECT_EQ(picked, (std::vector<long long>{0, 5, 9, 10, 15, 19}));
    // Three tiles of two pixels make the width, two rows of one pixel the height.
    ASSERT_EQ(sheet.Width(), 6);
    ASSERT_EQ(sheet.Height(), 1 * 2);
    for (size_t i = 0; i < picked.size(); ++i) {
        const size_t row = i / 3, column = i % 3;
        // Byte offset of a tile's left pixel in the 6 pixel wide sheet. Tile 4 is row 1, column 1:
        // (6 + 2) * 4 = 32, and its right pixel follows at 36.
        const size_t left = (row * 6 + column * 2) * 4;
        EXPECT_EQ(sheet.Pixels()[left], picked[i] + 1) << "tile " << i;
        EXPECT_EQ(sheet.Pixels()[left + 4], 255) << "tile " << i;
    }
}

TEST(PlayerRadarTest, PointerPersonStandsWhereThePointerIs) {
    struct Case {
        // The last two are the expected results. Four wheel steps bring the person from 2.5 m to
        // 1.5 m, so a step is 0.25 m. The sideways offset is (x - 0.5) * 2 * distance: at x 0.75
        // and 3.5 m it is 1.75 m. Distance is held between 0.5 and 5.5 m and x to the screen, so x
        // 2.0 counts as 1.0 and gives 5.5 m, not 16.5 m.
        float x, wheel, x_metres, distance;
    };
    // The view is 90° wide, so at 2.5 m the screen's edges are 2.5 m to either side.
    for (const Case& c : {Case{0.5f, 0, 0, 2.5f}, Case{0.0f, 0, -2.5f, 2.5f}, Case{1.0f, 0, 2.5f, 2.5f},
                          Case{1.0f, 4, 1.5f, 1.5f}, Case{0.75f, -4, 1.75f, 3.5f}, Case{0.5f, 100, 0, 0.5f},
                          Case{2.0f, -100, 5.5f, 5.5f}}) {
        // A new radar for each case, because wheel steps add to the distance the radar already
        // has.
        PlayerRadar radar;
        radar.Open("pointer");
        radar.SetPointer(c.x, c.wheel);
        EXPECT_NEAR(radar.PersonX(), c.x_metres, 1e-5f) << c.x << " " << c.wheel;
        EXPECT_NEAR(radar.PersonDistance(), c.distance, 1e-5f) << c.x << " " << c.wheel;
    }
    PlayerRadar radar;
    radar.Open("pointer");
    int frames = 0;
    // NextFrame uses up the frame that was due, which is what lets the loop end. Frames fall at 0,
    // 0.1 and so on up to 1.0 s, and both ends count.
    for (; radar.Due(1.0); ++frames) ASSERT_NE(radar.NextFrame().find("\"energy\""), std::string_view::npos);
    EXPECT_EQ(frames, 11) << "10 a second, the first at 0";
    // After a restart time begins again, so the frame at 0 is due once more although it was
    // already handed out.
    radar.Restart();
    EXPECT_TRUE(radar.Due(0.0));
}

TEST(PlayerTest, UsageErrorsSayWhatWasMeantAndBadInputIsRefusedBeforeRunning) {
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    const std::string lines = LINES_PACKAGE;
    // A file that exists and can be read but is not JSON, so these cases get past opening the file
    // and fail in the parser.
    const std::string readme = std::string(AMBIENT_SOURCE_DIR) + "/README.md";
    // Status 2 stands for a command line that does not make sense, such as a missing or misspelled
    // part. Status 1 stands for a well-formed command whose value or file cannot be used. The text
    // has to appear on stderr, where a suggestion or the file at fault is named.
    const Case cases[] = {
        {"run", 2, "nothing to load; give --package or --script"},
        {"run --seconds 10", 2, "Usage: run [OPTIONS]"},
        {"rn --package " + lines, 2, "did you mean 'run'?"},
        {"run --package " + lines + " --radr sim:walk", 2, "did you mean --radar?"},
        {"run --package " + lines + " --contact-frame 3", 2, "did you mean --contact-frames?"},
        {"probe --radar sim:walk --second 1", 2, "did you mean --seconds?"},
        {"run --package " + lines + " --radar " + readme, 1, readme + ": malformed JSON at line 1, column 1"},
        {"probe --radar " + readme, 1, readme + ": malformed JSON at line 1, column 1"},
        {"run --package " + lines + " --radar /nonexistent/walk.json", 1,
         "/nonexistent/walk.json: cannot read"},
        // A device would be read for ever.
        {"run --package " + lines + " --radar /dev/zero", 1,
         "/dev/zero: cannot read the radar recording: no regular file there"},
        {"run --package " + lines + " --size 20000x100", 1, "each from 1 to 16384, not 20000x100"},
        {"run --package " + lines + " --size 320x180 --contact-sheet /nonexistent/sheet.png", 1,
         "cannot write --contact-sheet /nonexistent/sheet.png: no folder /nonexistent"},
        {"run --package " + lines + " --snapshot 2:/nonexistent/s.json", 1, "cannot write --snapshot"},
        {"run --package " + lines + " --snapshot two:" + Scratch("s.json"), 1,
         "--snapshot wants SECONDS:FILE.json"},
        {"run --package " + lines + " --snapshot 2s:" + Scratch("s.json"), 1,
         "--snapshot wants SECONDS:FILE.json"},
    };
    for (const Case& c : cases) {
        // --log is added to run commands only. The prefix includes a space, so the bare "run" is
        // passed on unchanged, as are "rn" and "probe". With the log going to a file, stderr still
        // has to carry the error.
        const Result r =
            Player(c.args + (c.args.starts_with("run ") ? " --log " + Scratch("usage.log") : ""));
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out.find("host:"), std::string::npos) << c.args << ": nothing ran";
    }
}

TEST(PlayerTest, AFailedLoadEndsTheRunWhenTheScriptHasNothingMore) {
    // Headless, in real time: without the early end this would idle for ten minutes.
    const Result alone = Player("run --package " + Scratch("missing.ambpkg") +
                                " --seconds 600 --stats --log " + Scratch("failed.log"));
    // Status 2 reports a requested load that failed; the run itself was started properly.
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.out.find("host: onUnitySceneLoadingFailure(\"1\")"), std::string::npos) << alone.out;
    // A single frame shows that the run ended as soon as the failure was known.
    EXPECT_NE(alone.out.find("stats: frames 1 "), std::string::npos) << alone.out;

    // A later line still runs, and the run keeps its length.
    const std::string script = Scratch("failed-then-loaded.jsonl");
    // Posts a load of a good package at 0.2 s under id 2, so the two callbacks can be told apart
    // by their ids.
    std::ofstream(script) << "{\"t\": 0.2, \"target\": \"UnityShim\", \"method\": \"LoadScene\", \"arg\": "
                          << HostScript::SceneDataJson(2, LINES_PACKAGE) << "}\n";
    const Result later = Player("run --package " + Scratch("missing.ambpkg") + " --script " + script +
                                " --seconds 0.5 --size 64x36 --out " + Scratch("later.png") +
                                " --stats --log " + Scratch("failed.log"));
    // The later success does not wipe out the earlier failure: the status covers the whole run.
    EXPECT_EQ(later.status, 2) << "a requested load failed";
    EXPECT_EQ(HostLines(later.out), (std::vector<std::string>{"onUnitySceneLoadingFailure(\"1\")",
                                                              "onUnitySceneLoadedSuccessfully(\"2\")"}));
    // 0.5 s at 60 fps, all of it run, because the script still had a line to come when the first
    // load failed.
    EXPECT_NE(later.out.find("stats: frames 30 "), std::string::npos) << later.out;
}

TEST(PlayerTest, WritingFramesWaitsOnlyForLoadsThatWillBeAnswered) {
    // Each script runs three frames into a PNG; a load waited for in vain would hold each frame
    // for a minute and say so on stderr.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> callbacks;
    };
    const std::string lines = LINES_PACKAGE;
    // `arg` is inserted as raw JSON, so a case can pass data with a wrong type on purpose. Time 0
    // puts all lines of a script into the same frame.
    auto load = [&](int id, const std::string& arg) {
        return "{\"t\": 0, \"target\": \"UnityShim\", \"method\": \"LoadScene\", \"arg\": " + arg + "}";
    };
    // The callbacks are the full expected list in order. A load that is superseded or unloaded in
    // its own frame has no entry, since the host gets no answer for it. In the last case the
    // failure comes first although it was posted second: a missing file is reported at once, while
    // the good load is still under way.
    const Case cases[] = {
        {"two loads in one frame: the first is superseded",
         {load(1, HostScript::SceneDataJson(1, lines)), load(2, HostScript::SceneDataJson(2, lines))},
         {"onUnitySceneLoadedSuccessfully(\"2\")"}},
        {"a load then an unload in one frame",
         {load(1, HostScript::SceneDataJson(1, lines)),
          R"({"t": 0, "target": "UnityShim", "method": "UnloadCurrentScene", "arg": ""})"},
         {"onUnityUnloadRequestCompleted(\"\")"}},
        {"a mistyped sceneId is dropped by the bridge",
         {load(1, "{\"sceneId\": \"1\", \"assetBundlePath\": \"" + lines + "\"}"),
          load(2, "{\"sceneId\": 2.0, \"assetBundlePath\": \"" + lines + "\"}")},
         {"onUnitySceneLoadedSuccessfully(\"2\")"}},
        {"a missing file fails at once and supersedes nothing",
         {load(1, HostScript::SceneDataJson(1, lines)),
          load(2, HostScript::SceneDataJson(2, Scratch("none.ambpkg")))},
         {"onUnitySceneLoadingFailure(\"2\")", "onUnitySceneLoadedSuccessfully(\"1\")"}},
    };
    for (const Case& c : cases) {
        const std::string script = Scratch("loads.jsonl");
        std::ofstream file(script);
        for (const std::string& line : c.lines) file << line << "\n";
        // Closed before the player starts, as the lines may still sit in the stream's buffer.
        file.close();
        const Result r = Player("run --script " + script + " --seconds 0.05 --fps 60 --size 32x18 --out " +
                                Scratch("loads.png") + " --log " + Scratch("loads.log"));
        EXPECT_EQ(HostLines(r.out), c.callbacks) << c.name;
        // Would appear if the player had waited for an answer that never came, so its absence
        // shows that each wait was for a load the bridge did answer.
        EXPECT_EQ(r.err.find("no answer"), std::string::npos) << c.name << "\n" << r.err;
    }
}

TEST(LoadTrackerTest, ExpectsAnswersAsTheLoadersQueueGivesThem) {
    const std::string lines = LINES_PACKAGE;
    LoadTracker tracker;
    tracker.Posted("UnityShim", "LoadScene", HostScript::SceneDataJson(1, lines));
    tracker.Posted("UnityShim", "LoadScene", HostScript::SceneDataJson(2, lines));
    tracker.Posted("RadarData", "LoadScene", HostScript::SceneDataJson(3, lines));
    // Marks the end of a frame. Loads posted before it compete with each other and the last one
    // wins; loads posted after it queue up.
    tracker.FrameRan();
    EXPECT_EQ(tracker.FirstPending(), 2) << "1 was superseded in its frame; 3 went to no bridge";
    // Queued after a frame, a load waits behind the running one instead of superseding it.
    tracker.Posted("UnityShim", "LoadScene", HostScript::SceneDataJson(4, lines));
    tracker.Answered("onUnitySceneLoadedSuccessfully", "2");
    EXPECT_TRUE(tracker.Waiting());
    EXPECT_EQ(tracker.FirstPending(), 4);
    // A failure is an answer too: it ends the waiting just as a success does, and is remembered in
    // Failed.
    tracker.Answered("onUnitySceneLoadingFailure", "4");
    EXPECT_FALSE(tracker.Waiting());
    EXPECT_TRUE(tracker.Failed());

    LoadTracker dropped;
    // Cut-off JSON, an array in place of an object, a fractional id, a null id, and no id at all.
    // A whole number written as 2.0 is not among them; the player test above expects that one to
    // load.
    for (const char* arg :
         {"{\"sceneId\": 1,", "[1]", "{\"sceneId\": 1.5}", "{\"sceneId\": null}", "{\"assetBundlePath\": 7}"})
        dropped.Posted("UnityShim", "LoadScene", arg);
    EXPECT_FALSE(dropped.Waiting()) << "the bridge drops SceneData it cannot read";
    dropped.Answered("onUnitySceneLoadingFailure", "9");
    EXPECT_FALSE(dropped.Failed()) << "a failure of a load this player did not ask for";
}

TEST(PlayerTest, LogLinesGoToTheLogFileAndWarningsStillShow) {
    const std::string log = Scratch("quiet.log");
    // With --log the file takes all levels and stderr keeps the warnings. The missing package is
    // used because its load produces both an info and a warning line.
    const Result quiet = Player("run --package " + Scratch("missing.ambpkg") + " --seconds 1 --log " + log);
    EXPECT_NE(quiet.err.find("[warning] GameManager-LoadScene"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
    // stderr is a file here and not a terminal, and a line that redraws itself would only fill it.
    EXPECT_EQ(quiet.err.find("frame 1/"), std::string::npos) << "no progress line off a terminal";
    const std::string text = ReadText(log);
    EXPECT_NE(text.find("info: UnityShim-LoadScene"), std::string::npos) << text;
    EXPECT_NE(text.find("warning: GameManager-LoadScene"), std::string::npos) << text;

    const Result loud = Player("run --package " + Scratch("missing.ambpkg") + " --seconds 1");
    EXPECT_NE(loud.err.find("[info] UnityShim-LoadScene"), std::string::npos) << "without --log, all of it";
}

TEST(PlayerTest, FixedStepRunsOneFrameDurationPerFrame) {
    // Half a second at 60 steps a second makes exactly 30 frames.
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.5 --fixed-step --stats --log " +
                            Scratch("fixed.log"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("stats: frames 30 "), std::string::npos) << r.out;
}

// The scene state of a koi run at `seconds`, from a snapshot.
std::string KoiSnapshot(const std::string& seed, const std::string& name, double seconds = 6) {
    // The run is 6 s long whatever `seconds` says, so `seconds` must not exceed 6: a snapshot the
    // run does not reach makes it fail. A second snapshot at 2 s is written next to it under the
    // "early-" prefix.
    const std::string path = Scratch(name);
    std::remove(path.c_str());
    const Result r = Player("run --package " KOI_PACKAGE " --radar sim:walk --seconds 6 --seed " + seed +
                            " --snapshot 2:" + Scratch("early-" + name) + " --snapshot " +
                            std::to_string(seconds) + ":" + path + " --log " + Scratch("koi.log"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The summary lists both files in the order they were asked for.
    EXPECT_NE(r.out.find("summary: wrote " + Scratch("early-" + name) + ", " + path), std::string::npos)
        << r.out;
    // Gives an empty string when the snapshot is missing, so callers check for that before
    // comparing.
    return ReadText(path);
}

TEST(PlayerTest, SnapshotsShowTheKoiPondsStateAndASeedRepeatsIt) {
    const std::string first = KoiSnapshot("3", "koi-a.json"), again = KoiSnapshot("3", "koi-b.json");
    // Two missing snapshots would both be empty and therefore equal, so this comes before the
    // comparison.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again) << "same seed, same inputs: the same pond";
    EXPECT_NE(KoiSnapshot("4", "koi-c.json"), first) << "another seed, another pond";

    // The parsed elements point into the parser's memory, so it has to outlive `doc` and all that
    // is read from it.
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    ASSERT_FALSE(parser.parse(first).get(doc));
    EXPECT_NEAR(double(doc["time"]), 6.0, 1e-9);
    EXPECT_EQ(std::string_view(doc["activeScene"]), "Koi");
    int fish = 0, directors = 0;
    std::set<std::string> paths;
    for (simdjson::dom::element o : doc["objects"].get_array()) {
        // insert reports whether the path was new; a path that occurs twice in the snapshot fails
        // here.
        EXPECT_TRUE(paths.insert(std::string(std::string_view(o["path"]))).second) << "paths name one object";
        for (simdjson::dom::element c : o["components"].get_array()) {
            const std::string_view type = c["type"];
            if (type == "FishMovement") {
                ++fish;
                // Fish swim in the pond: the camera's view, 17.8 × 10 units from the origin.
                const double x = o["position"].at(0), y = o["position"].at(1);
                // The limits are the view of 17.8 x 10 with about 3 units added on each side,
                // since a fish may swim a little way out of sight.
                EXPECT_TRUE(x > -3 && x < 21 && y > -3 && y < 13)
                    << std::string_view(o["path"]) << " at " << x << ", " << y;
            }
            if (type == "FishSceneDirector") {
                ++directors;
                // Registered fields by their scene-file names.
                EXPECT_FALSE(c["fields"]["_fishCount"].error()) << simdjson::minify(c);
            }
        }
    }
    EXPECT_EQ(directors, 1);
    EXPECT_GE(fish, 1) << "the walker has drawn fish by now";
    // Checks the other file of the first run, to show that each snapshot holds the state of its
    // own moment and not that of the end.
    EXPECT_NE(ReadText(Scratch("early-koi-a.json")).find("\"time\":2"), std::string::npos);
}

TEST(PlayerTest, SnapshotsGiveWorldTransformsAndFieldsAsSceneFilesSpellThem) {
    const std::string path = Scratch("lines.json");
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.2 --snapshot 0.1:" + path +
                            " --log " + Scratch("snap.log"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string json = ReadText(path);
    // These checks compare the written text itself, so they also pin the order of the keys, the
    // lack of spaces and the form of numbers: 0 and not 0.0.
    EXPECT_NE(json.find(R"("name":"Main Camera","path":"Main Camera","scene":)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("position":[0,0,-10],"rotation":[0,0,0,1],"scale":[1,1,1])"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("_positions":[{"x":-4,"y":0,"z":0},{"x":4,"y":0,"z":0}])"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("type":"UnityShim","enabled":true)"), std::string::npos)
        << "the long-lived objects too";

    // A snapshot the run never reached is a failure, not a quiet success.
    const Result late =
        Player("run --package " LINES_PACKAGE " --seconds 0.2 --snapshot 5:" + Scratch("late.json") +
               " --log " + Scratch("snap.log"));
    // The scene ran well, but a file that was asked for is missing, so the status is 1.
    EXPECT_EQ(late.status, 1);
    EXPECT_NE(late.err.find("the run ended at 0.2 s, before the snapshot at 5 s"), std::string::npos)
        << late.err;
}

TEST(PlayerTest, TheTourLoadsEachSceneInTurnThroughTheBridge) {
    const std::string dir = Scratch("tour");
    std::filesystem::remove_all(dir);
    const Result r =
        RunCommand(std::string(AMBIENT_SOURCE_DIR) +
                   "/scripts/tour --player " PLAYER " --seconds 3 --fps 10 --size 320x180 --out " + dir +
                   " " KOI_PACKAGE "=sim:walk " RADAR_PACKAGE "=sim:still");
    // The script's stdout and stderr are both shown on failure, since an error of the player or of
    // a tool it calls may be in either.
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> calls = HostLines(r.out);
    // Must hold before calls[0] to calls[5] are read: three callbacks for each of two scenes.
    ASSERT_EQ(calls.size(), 6u) << r.out;
    // A scene's start and its load's report come in either order; a scene ends before the next loads.
    auto pair = [](const std::string& a, const std::string& b) { return std::set<std::string>{a, b}; };
    // Both sides are sets, so the two callbacks may come in either order but both have to be
    // there.
    EXPECT_EQ(pair(calls[0], calls[1]),
              pair("onRadarEnabledSceneStarted(\"\")", "onUnitySceneLoadedSuccessfully(\"1\")"));
    EXPECT_EQ(calls[2], "onRadarEnabledSceneDestroyed(\"\")");
    EXPECT_EQ(pair(calls[3], calls[4]),
              pair("onRadarEnabledSceneStarted(\"\")", "onUnitySceneLoadedSuccessfully(\"2\")"));
    EXPECT_EQ(calls[5], "onRadarEnabledSceneDestroyed(\"\")") << "when the player shuts down";
    // Two scenes of 3 s at 10 fps give 60 frames, which shows that loading time is not counted
    // into the film.
    EXPECT_NE(r.out.find("summary: 60 frames, 6.0 s at 10 fps"), std::string::npos) << r.out;

    // One row per scene, four moments each; the koi pond's row is not the empty scene's black.
    const ambient::Image sheet = ReadPng(dir + "/tour.png");
    EXPECT_EQ(sheet.width, 4u * 320u);
    EXPECT_EQ(sheet.height, 2u * 180u);
    long long koi = 0;
    // Adds up the green values along row 90, the middle of the first scene's tiles, across all
    // four of them. The average is checked instead of one pixel because a fish or a dark spot may
    // lie anywhere.
    for (std::uint32_t x = 0; x < sheet.width; ++x) koi += sheet.rgba[(90 * sheet.width + x) * 4 + 1];
    EXPECT_GT(koi / sheet.width, 10) << "the pond's water";
    // Not a check of the film's content, just that more than a bare header was written.
    EXPECT_GT(std::filesystem::file_size(dir + "/tour.mp4"), 1000u);
    EXPECT_NE(ReadText(dir + "/demo.log").find("LoadSceneInternal - Completed"), std::string::npos);
}

// The player in the background, its output in files the test reads while it runs: a test edits a
// watched folder when the player has got to the point the edit is meant for, not after a sleep.
class BackgroundPlayer {
public:
    explicit BackgroundPlayer(const std::string& args) {
        // Counts the players started by this process, so that two in one test do not share output
        // files.
        static int runs = 0;
        const std::string stem =
            Scratch("background-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
        _out = stem + ".out";
        _err = stem + ".err";
        const std::string command = std::string(PLAYER) + " " + args + " >" + _out + " 2>" + _err;
        // The command text is built before the fork, so the child has nothing left to do but exec.
        // A failed fork leaves -1 here, and Finish then reports status -1.
        _pid = fork();
        if (_pid == 0) {
            // The child becomes the shell and never returns from here when this works.
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached when exec fails. _exit skips the test program's exit handlers and its copied
            // output buffers, which a plain exit would run and flush a second time; 127 is the
            // shell's own status for a command that was not found.
            _exit(127);
        }
    }
    // Covers a test that returned early from a failed ASSERT. It waits for the player to reach the
    // end of its run and does not stop it, so the --seconds given bounds the delay. The files are
    // removed after that, when nothing writes to them any longer.
    ~BackgroundPlayer() {
        if (_pid > 0) Finish();
        std::remove(_out.c_str());
        std::remove(_err.c_str());
    }

    // True once the player's stdout (or stderr) holds `text` `count` times; false when the player
    // ended first or a minute passed (a generous bound: this waits for loads on a loaded machine).
    bool WaitForOut(const std::string& text, int count = 1) { return WaitFor(_out, text, count); }
    bool WaitForErr(const std::string& text) { return WaitFor(_err, text, 1); }
    // Waits for the player to end, then collects its output. It may be called again: the process
    // is reaped once, _pid is set to -1, and later calls return the stored status. That matters
    // because failure messages call it before the destructor runs.
    Result Finish() {
        int status = 0;
        if (_pid > 0 && waitpid(_pid, &status, 0) == _pid)
            _result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        _pid = -1;
        _result.out = ReadText(_out);
        _result.err = ReadText(_err);
        return _result;
    }

private:
    bool WaitFor(const std::string& file, const std::string& text, int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            // Read before asking whether the player ended, so that its last words are seen.
            siginfo_t info{};
            // WNOWAIT only looks, leaving the process to be reaped in Finish with its status
            // intact. With WNOHANG the call also succeeds while the player is still running and
            // then leaves si_pid at 0, which is why `info` is zeroed first. An error counts as
            // ended, so the loop cannot wait for a process that is gone.
            const bool ended =
                _pid <= 0 ||
                waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid != 0;
            // The whole file is read again on each pass, so the count covers everything printed
            // since the start.
            const std::string seen = ReadText(file);
            int n = 0;
            for (size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1)) ++n;
            // Tested before `ended`, so text printed just before the player stopped still counts
            // as seen.
            if (n >= count) return true;
            if (ended || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // -1 means that there is no process to wait for: not started, or already reaped.
    pid_t _pid = -1;
    std::string _out, _err;
    Result _result;
};

// Every `from` in the file becomes `to`, as an editor's replace-all saves it.
void ReplaceAll(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    // ASSERT leaves this helper only; the failure is recorded, but the calling test goes on. It
    // catches an edit that would change nothing because the source file's spelling has moved on.
    ASSERT_NE(text.find(from), std::string::npos) << path << " holds no " << from;
    // The search resumes behind the inserted text. Otherwise a `to` that contains `from` would be
    // replaced again and again without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the pond's source folder for a test to edit.
std::filesystem::path PondFolder(const std::string& name) {
    const std::filesystem::path folder = Scratch(name + "-" + std::to_string(getpid()));
    // The copy below does not overwrite existing files and would fail on a leftover folder.
    std::filesystem::remove_all(folder);
    std::filesystem::copy(AMBIENT_SOURCE_DIR "/content/koi", folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

// Keeps the "host: " prefix because it is searched for in raw stdout; the lists from HostLines
// come without it.
constexpr const char* LOADED = "host: onUnitySceneLoadedSuccessfully(\"1\")";

// An author edits the pond's folder while the player watches it: a tuning edit reaches the running
// components after one reload through the host's LoadScene; a broken edit leaves the running scene
// alone and names the file and entry at fault. Each edit waits for the player to have answered the
// one before; the run is long enough for both on a loaded machine (they took under half a second at a
// load of 50 here), and its last moment shows the state.
TEST(PlayerTest, WatchedFolderReloadsOnSaveAndKeepsTheSceneWhenTheEditIsBroken) {
    const std::filesystem::path folder = PondFolder("watched-koi");
    const std::string scene = (folder / "scenes/Koi.json").string(),
                      theme = (folder / "records/koi-theme.json").string();
    const std::string snapshot = Scratch("watched-" + std::to_string(getpid()) + ".json");
    std::remove(snapshot.c_str());
    // The snapshot at 9.9 s is taken near the end of the 10 s run, after both edits. Both edits
    // must be through by then.
    BackgroundPlayer player("run --package " + folder.string() +
                            " --watch --radar sim:walk --seconds 10 --snapshot 9.9:" + snapshot);
    ASSERT_TRUE(player.WaitForOut(LOADED)) << player.Finish().err;
    // The text has to match the scene file exactly, with its space after the colon.
    ReplaceAll(scene, "\"_noiseSpeed\": 0.05", "\"_noiseSpeed\": 0.5");
    // Waits for the second occurrence, because the line of the first load stays in the file and
    // would match at once.
    ASSERT_TRUE(player.WaitForOut(LOADED, 2)) << "no reload: " << player.Finish().err;
    // JSON cut off after the colon, as a half-finished save would leave it.
    std::ofstream(theme, std::ios::trunc) << "{\"name\": ";
    ASSERT_TRUE(player.WaitForErr("does not load; the running scene stays")) << player.Finish().err;

    // Waits for the rest of the 10 s, so the snapshot is there when it is read below.
    const Result run = player.Finish();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> host = HostLines(run.out);
    // Exactly two: the broken edit must not be announced to the host as a load.
    EXPECT_EQ(std::count(host.begin(), host.end(), "onUnitySceneLoadedSuccessfully(\"1\")"), 2)
        << "the first load and one reload";
    // The host is not told of a failure either, since its scene is still running; the message goes
    // to stderr alone.
    EXPECT_EQ(std::count(host.begin(), host.end(), "onUnitySceneLoadingFailure(\"1\")"), 0);
    EXPECT_NE(run.err.find("changed; reloading"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(folder.string() + ": records/koi-theme.json: malformed JSON"), std::string::npos)
        << run.err;
    // After both edits: the tuned value runs, the broken one never loaded.
    const std::string text = ReadText(snapshot);
    EXPECT_NE(text.find("\"activeScene\":\"Koi\""), std::string::npos) << snapshot;
    // Snapshots are written without spaces, unlike the scene file. "0.5" and "0.05" differ from
    // the third character on, so neither search can match the other's value.
    EXPECT_NE(text.find("\"_noiseSpeed\":0.5"), std::string::npos) << snapshot;
    EXPECT_EQ(text.find("\"_noiseSpeed\":0.05"), std::string::npos) << snapshot;
    std::filesystem::remove_all(folder);
}

// A broken save is shown on the frame itself, in a band at its foot, while the pond keeps running.
TEST(PlayerTest, AReloadThatFailsIsShownOnScreen) {
    const std::filesystem::path folder = PondFolder("broken-koi");
    const std::string theme = (folder / "records/koi-theme.json").string(),
                      png = Scratch("broken-koi-" + std::to_string(getpid()) + ".png");
    std::remove(png.c_str());
    // No snapshot or radar here; the player keeps writing its picture to the PNG, and the file
    // read after the run shows the band.
    BackgroundPlayer player("run --package " + folder.string() +
                            " --watch --seconds 6 --size 320x180 --out " + png);
    ASSERT_TRUE(player.WaitForOut(LOADED)) << player.Finish().err;
    std::ofstream(theme, std::ios::trunc) << "{\"name\": ";
    ASSERT_TRUE(player.WaitForErr("does not load; the running scene stays")) << player.Finish().err;
    const Result run = player.Finish();
    ASSERT_EQ(run.status, 0) << run.err;
    const ambient::Image image = ReadPng(png);
    // The band is near black with warm text; above it the pond's own blue-green.
    int warm = 0;
    // The band is looked for in the bottom 28 rows, 152 to 179 of the 180.
    for (std::uint32_t y = image.height - 28; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            // Warm means bright red that clearly exceeds blue: (220, 180, 120) counts, while white
            // or grey text does not. The sum is done in int, so adding 60 cannot wrap around at
            // 255.
            if (p[0] > 160 && p[0] > p[2] + 60) ++warm;
        }
    // A low bar out of 320 * 28 = 8960 pixels: enough to rule out stray pixels without depending
    // on the wording of the message.
    EXPECT_GT(warm, 20) << "no error text at the foot of the frame";
    std::filesystem::remove_all(folder);
    std::remove(png.c_str());
}

// --watch needs a folder to watch.
TEST(PlayerTest, WatchingWantsAPackageFolder) {
    // KOI_PACKAGE loads well in other tests; it is the added --watch that makes it unusable here,
    // where the tests above pass a copied source folder.
    const Result r = Player(std::string("run --package ") + KOI_PACKAGE + " --watch --seconds 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--watch wants --package FOLDER"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(PlayerTest, OverlayDrawsTheDiagnosticsOverTheSceneAndMaxFpsHoldsTheRunToItsRate) {
    const std::string plain = Scratch("plain.png"), withOverlay = Scratch("overlay.png");
    // Both runs share package, length and size, so a difference between the two pictures comes
    // from --overlay.
    ASSERT_EQ(Player("run --package " LINES_PACKAGE " --seconds 0.5 --size 640x360 --out " + plain +
                     " --log " + Scratch("plain.log"))
                  .status,
              0);
    const Result r = Player("run --package " LINES_PACKAGE " --seconds 0.5 --size 640x360 --overlay --out " +
                            withOverlay + " --log " + Scratch("overlay.log"));
    ASSERT_EQ(r.status, 0) << r.err;
    const ambient::Image a = ReadPng(plain), b = ReadPng(withOverlay);
    // The grey frame-rate box in the top-left corner, the log along the bottom.
    EXPECT_LT(Red(a, 90, 8), 40);
    // The same pixel is dark without the overlay and mid-grey with it; 3 levels either way allow
    // for rounding.
    EXPECT_NEAR(Red(b, 90, 8), 128, 3);
    EXPECT_EQ(Red(a, 320, 180), Red(b, 320, 180)) << "the scene itself is unchanged";
    EXPECT_NE(ReadText(Scratch("overlay.log")).find("hello"), std::string::npos);

    // Real time, nothing written: the summary gives the rate the run was held to.
    const Result paced =
        Player("run --package " LINES_PACKAGE " --seconds 0.5 --max-fps 20 --log " + Scratch("paced.log"));
    ASSERT_EQ(paced.status, 0);
    // Without --out the run keeps to real time, and the summary has to name the rate that was
    // asked for.
    EXPECT_NE(paced.out.find("(held to 20 fps)"), std::string::npos) << paced.out;
    // The scene's own frame-rate limiter lowers it too.
    const Result limited =
        Player("run --package " LIMITED_PACKAGE " --seconds 2 --log " + Scratch("limited.log"));
    ASSERT_EQ(limited.status, 0);
    // No --max-fps is given here, so the 24 comes from the package itself.
    EXPECT_NE(limited.out.find("(held to 24 fps)"), std::string::npos) << limited.out;
    // A rate of 0 could never advance, so it is turned down as a usage error.
    EXPECT_EQ(Player("run --package " LINES_PACKAGE " --max-fps 0").status, 2);
}

}  // namespace

namespace {

// The environment owner's registered fields in a snapshot the player wrote at the end of `args`.
simdjson::dom::element EnvironmentFields(const std::string& args, const std::string& name,
                                         simdjson::dom::parser& parser) {
    // The snapshot is taken at 3 s, so `args` must ask for a run of at least that length. The
    // returned element points into the caller's parser: it is valid while that parser lives and
    // until it parses something else.
    const std::string path = Scratch(name);
    std::remove(path.c_str());
    const Result r = Player("run --package " ENVIRONMENT_PACKAGE " " + args + " --snapshot 3:" + path);
    EXPECT_EQ(r.status, 0) << r.err;
    // No --log is given, so a warning about the environment data would show on stderr.
    EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
    simdjson::dom::element doc;
    if (parser.parse(ReadText(path)).get(doc)) return {};
    for (simdjson::dom::element o : doc["objects"].get_array())
        for (simdjson::dom::element c : o["components"].get_array())
            if (std::string_view(c["type"]) == "DataObject") return c["fields"];
    // Reached when no object carries the component; a search that finds one returns from inside
    // the loop.
    ADD_FAILURE() << "no DataObject in " << path;
    return {};
}

}  // namespace

// The scene's owner smooths the day at once (factor 1), so its day progress shows the local clock.
TEST(PlayerTest, TimeOfDayPinsTheLocalClockAndTimeScaleRunsItFaster) {
    struct Case {
        const char* args;
        double progress;
    };
    // Progress is the share of the day gone by: 18:00 is 18 / 24 = 0.75, and 09:00 is 9 / 24 =
    // 0.375.
    const Case cases[] = {
        {"--time-of-day 18:00 --seconds 3", 0.75},
        {"--time-of-day 06:00:30 --seconds 3", (6 * 3600 + 30) / 86400.0},
        // Three seconds at an hour a second: 09:00.
        {"--time-of-day 06:00 --time-scale 3600 --seconds 3", 0.375},
    };
    for (const Case& c : cases) {
        simdjson::dom::parser parser;
        const simdjson::dom::element fields = EnvironmentFields(c.args, "clock.json", parser);
        // A thousandth of a day is about 86 s of clock time, so it does not matter which of the
        // last frames the value comes from.
        EXPECT_NEAR(double(fields["smoothDayProgress"]), c.progress, 1e-3) << c.args;
    }
    // An hour past 23, a minute past 59, an hour of one digit, one part too many, and a word.
    for (const char* bad : {"25:00", "12:60", "7:30", "12:00:00:00", "noon"}) {
        const Result r =
            Player(std::string("run --package " ENVIRONMENT_PACKAGE " --seconds 0.1 --time-of-day ") + bad);
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("host:"), std::string::npos) << "refused before running: " << bad;
    }
}

TEST(PlayerTest, EnvironmentSimulatorAndItsRecordingReachTheOwnerOnTime) {
    // A quarter into the compressed day (60 s of 240) the sun is up.
    const std::string records = Scratch("day.jsonl");
    // 70 s is far more than the 3 s played back below, so the recording does not run out.
    const Result recorded = Player("env-record --env sim:day --seconds 70 -o " + records);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string text = ReadText(records);
    // Two records a second for 70 s, one to a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 140);
    // The simulator and its own recording go through the same checks, which shows that writing and
    // reading back changes nothing the owner sees.
    for (const std::string& source : {std::string("sim:day"), records}) {
        simdjson::dom::parser parser;
        // The run's last frame starts just before 3 s: the records up to 2.5 s are in.
        const simdjson::dom::element fields =
            EnvironmentFields("--env " + source + " --seconds 3", "env.json", parser);
        EXPECT_TRUE(bool(fields["useTimeOverride"])) << source;
        // The day is compressed to 240 s, so the record at 2.5 s carries 2.5 / 240, about 0.0104.
        // The tight tolerance would expose a record taken half a second early or late.
        EXPECT_NEAR(double(fields["timeOverride"]), 2.5 / 240, 1e-6) << source;
        EXPECT_EQ(std::string_view(fields["weatherIcon"]), "NIGHT_CLEAR") << source;
        EXPECT_EQ(std::string_view(fields["widgetsState"]), "MINIMIZED") << source;
        // The wind is smoothed over time, so only its having started to rise is checked, not a
        // value.
        EXPECT_GT(double(fields["smoothWindSpeedValue"]), 0.0) << source;
    }

    // Records that are not records are refused before the run, naming the file and line.
    const std::string bad = Scratch("bad.jsonl");
    struct Case {
        const char* second;
        const char* says;
    };
    // Each of these follows a good first record at t 1: cut-off JSON, no time, a time before the
    // previous one, a presence that is a string, and an array instead of an object.
    const Case cases[] = {{R"({"t": 1, "lux": )", "bad.jsonl:2"},
                          {R"({"lux": 3})", "no \"t\""},
                          {R"({"t": 0.5, "lux": 3})", "goes back"},
                          {R"({"t": 2, "presence": "yes"})", "presence"},
                          {R"([1, 2])", "not a JSON object"}};
    for (const Case& c : cases) {
        std::ofstream(bad) << "{\"t\": 1, \"lux\": 1}\n" << c.second << "\n";
        const Result r = Player("run --package " ENVIRONMENT_PACKAGE " --seconds 0.1 --env " + bad);
        EXPECT_EQ(r.status, 1) << c.second;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("bad.jsonl:2"), std::string::npos) << r.err;
    }
    // An unknown simulator name is refused by both commands that take --env.
    EXPECT_EQ(Player("run --package " ENVIRONMENT_PACKAGE " --seconds 0.1 --env sim:week").status, 1);
    EXPECT_EQ(Player("env-record --env sim:week -o " + Scratch("x.jsonl")).status, 1);
}
