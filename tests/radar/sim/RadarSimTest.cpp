/*
 * Checks the simulated radar from its raw frames to the events a probe prints. A scenario is
 * rendered into frames, a feed hands those out as host JSON when they fall due, and the radar
 * owner or the probe consumes them. Recordings take the same path through a file and have to yield
 * the same text as the live simulator. A feed keeps its own position, so the order of Due and
 * NextFrame calls matters within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/data/JsonMapper.h"
#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"
#include "radar/sim/RadarFeed.h"
#include "radar/sim/RadarProbe.h"
#include "radar/sim/RadarRecording.h"
#include "radar/sim/RadarSimulator.h"

namespace ambient {
namespace {

TEST(RadarSimulator, FramesHaveTheSensorsRanges) {
    RadarSimulator sim(3);
    RadarSource frame;
    for (const char* name : {"empty", "walk", "approach", "still", "crowd"}) {
        SCOPED_TRACE(name);
        const RadarScenario scenario = *RadarScenario::FromName(name);
        int lit = 0;
        for (double t = 0.0; t < 12.0; t += 0.5) {
            sim.Render(scenario, t, frame);
            ASSERT_EQ(frame.depth.size(), 144u);
            for (size_t i = 0; i < 144; ++i) {
                ASSERT_GE(frame.depth[i], 0.0f);
                ASSERT_LE(frame.depth[i], 19.0f);
                // Depth is a whole bin number, even though it is stored as float.
                ASSERT_EQ(frame.depth[i], std::floor(frame.depth[i]));
                ASSERT_GE(frame.energy[i], 0.0f);
                ASSERT_LE(frame.energy[i], 255.0f);
                // Zero stands apart from the range 1 to 63, so a fraction between 0 and 1 is an
                // error.
                ASSERT_TRUE(frame.velocity[i] == 0.0f ||
                            (frame.velocity[i] >= 1.0f && frame.velocity[i] <= 63.0f));
                // Counted over all 24 frames of a scenario, because a person need not be in view
                // in each of them.
                if (frame.energy[i] > 20.0f) ++lit;
            }
        }
        if (std::string(name) == "empty")
            EXPECT_EQ(lit, 0);
        else
            EXPECT_GT(lit, 0);
    }
    // An unknown name gives an empty optional, not an exception.
    EXPECT_FALSE(RadarScenario::FromName("party"));
}

TEST(RadarSimulator, ApproachingPersonHasLowVelocityAndShrinkingDepth) {
    RadarSimulator sim;
    RadarSource frame;
    const RadarScenario approach(RadarScenario::Kind::Approach);
    // Finds the smallest depth among the cells with energy above 20 and passes out the velocity of
    // that same cell. If no cell qualifies it returns 100 and leaves velocity as it was.
    auto nearestDepth = [&](double t, float& velocity) {
        sim.Render(approach, t, frame);
        float best = 100.0f;
        for (size_t i = 0; i < 144; ++i)
            if (frame.energy[i] > 20.0f && frame.depth[i] < best) {
                best = frame.depth[i];
                velocity = frame.velocity[i];
            }
        return best;
    };
    float v1 = 0, v2 = 0;
    const float early = nearestDepth(1.0, v1), late = nearestDepth(5.0, v2);
    EXPECT_LT(late, early);
    EXPECT_LT(v1, 32.0f);  // radial speed towards the radar is negative
}

TEST(RadarSimulator, WalkMovesTheTrackingPointFromLeftToRight) {
    RadarFeed feed = RadarFeed::Open("sim:walk");
    EXPECT_DOUBLE_EQ(feed.FrameRate(), 10.0);
    RegisterRadarTypes();
    Runtime runtime;
    RadarData* radar = runtime.CreateObject("RadarData")->AddComponent<RadarData>();
    std::vector<float> raw;
    // 500 engine frames of 0.02 s make 10 s. Radar frames that have fallen due go in before the
    // engine frame runs, so its steps already work on them.
    for (int frame = 0; frame < 50 * 10; ++frame) {
        while (feed.Due(frame / 50.0)) radar->UpdateData(feed.NextFrame());
        runtime.Frame(0.02f);
        // One sample every 25 frames is one per 0.5 s, so index 2 is t = 1 s and 20 samples cover
        // the walk.
        if (frame % 25 == 0) raw.push_back(radar->tracking.x);
    }
    // Entering from the left, in front at the middle, leaving to the right.
    ASSERT_EQ(raw.size(), 20u);
    EXPECT_LT(raw[2], 0.3f);           // t = 1 s
    EXPECT_NEAR(raw[10], 0.5f, 0.1f);  // t = 5 s, standing in front
    EXPECT_GT(raw[19], 0.7f);          // t = 9.5 s
    int backwards = 0;
    for (size_t i = 1; i < raw.size(); ++i)
        if (raw[i] < raw[i - 1] - 0.1f) ++backwards;  // more than sensor noise on a standing person
    EXPECT_EQ(backwards, 0);
    // The smoothed point trails the raw one, so it is only asked to be past the middle.
    EXPECT_GT(radar->temporalSpacialSmoothTracking.x, 0.5f);
}

TEST(RadarFeed, SimulatorFramesComeAtTenHertzAsHostJson) {
    RadarFeed feed = RadarFeed::Open("sim:still");
    EXPECT_TRUE(feed.Due(0.0));
    const std::string first(feed.NextFrame());
    // Taking the first frame moves the due time to 0.1 s. Without that NextFrame call the feed
    // would still be due here.
    EXPECT_FALSE(feed.Due(0.05));
    EXPECT_TRUE(feed.Due(0.1));
    RadarSource parsed;
    FromJsonOverwrite(first, parsed);
    EXPECT_EQ(parsed.azimuthBinCount, 12);
    EXPECT_EQ(parsed.elevationBinCount, 12);
    EXPECT_EQ(parsed.depth.size(), 144u);
    // The two failures differ in type: an unknown scenario is a bad argument, an unreadable file a
    // runtime error.
    EXPECT_THROW(RadarFeed::Open("sim:nothing"), std::invalid_argument);
    EXPECT_THROW(RadarFeed::Open("/nonexistent/recording.json"), std::runtime_error);
}

TEST(RadarRecording, WrittenScenarioPlaysBackFrameForFrame) {
    const std::string path = std::string(AMBIENT_BINARY_DIR "/radar_walk_recording.json");
    // 2 s at ten frames per second give the 20 frames expected below.
    RadarRecording::WriteScenario(RadarScenario(RadarScenario::Kind::Walk), 2.0, path);
    const RawRadarData read = RadarRecording::Read(path);
    ASSERT_EQ(read.frames.size(), 20u);
    EXPECT_EQ(read.frameRate, 10);
    EXPECT_EQ(read.azimuthBinCount, 12);

    RadarFeed recorded = RadarFeed::Open(path);
    RadarFeed live = RadarFeed::Open("sim:walk");
    // Compares the text itself, so writing and reading the file must not change a single digit of
    // any number.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(std::string(recorded.NextFrame()), std::string(live.NextFrame())) << i;
    // After the last frame the recording starts over.
    RadarFeed again = RadarFeed::FromRecording(read);
    // This feed is built from the recording already in memory. Frame 21 has to equal frame 1.
    const std::string firstFrame(again.NextFrame());
    for (int i = 1; i < 20; ++i) again.NextFrame();
    EXPECT_EQ(std::string(again.NextFrame()), firstFrame);
    std::remove(path.c_str());
}

TEST(RadarRecording, FrameRatesOutsideOneToAThousandAreRefusedByName) {
    // Starts from a valid recording and changes only the rate, so nothing else can cause the
    // refusal.
    RawRadarData recording = RadarRecording::Record(RadarScenario(RadarScenario::Kind::Walk), 0.3);
    const std::string path = std::string(AMBIENT_BINARY_DIR) + "/radar_rate_recording.json";
    for (int rate : {0, -5, 1001, 2147483647}) {
        recording.frameRate = rate;
        RadarRecording::Write(recording, path);
        try {
            RadarFeed::Open(path);
            ADD_FAILURE() << rate << " was accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            // The message has to name both the file and the bad rate, so that a user can find and
            // correct it.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("frameRate " + std::to_string(rate)), std::string::npos) << message;
        }
    }
    // Both ends of the allowed range are accepted.
    for (int rate : {1, 1000}) {
        recording.frameRate = rate;
        EXPECT_EQ(RadarFeed::FromRecording(recording).FrameRate(), rate);
    }
    EXPECT_THROW(RadarRecording::Record(RadarScenario(RadarScenario::Kind::Walk), 1.0, 0),
                 std::invalid_argument);
    std::remove(path.c_str());
}

TEST(RadarProbe, PrintsEventsInTheOrderTheyHappen) {
    RadarFeed feed = RadarFeed::Open("sim:walk");
    std::ostringstream out;
    // 0.2 s at 50 frames per second is 10 engine frames.
    RadarProbe::Run(feed, 0.2, 50.0, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Frames at 0 and 0.1 s; 10 engine frames, each with its tracking line after its fixed steps.
    auto count = [&](const char* kind) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(std::string("\"event\": \"") + kind) != std::string::npos;
        });
    };
    EXPECT_EQ(count("radar"), 2);
    EXPECT_EQ(count("frame"), 10);
    // Rounding in the summed frame times can leave the last fixed step still owed at the end, so
    // nine are enough.
    EXPECT_GE(count("fixed"), 9);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"event\": \"radar\", \"gen\": 1}");
    // rfind with position 0 looks only at the start of the line, so this tests the prefix and
    // leaves the numbers after it open.
    EXPECT_EQ(lines[1].rfind("{\"event\": \"fixed\", \"gen\": 1, \"spacial\": [", 0), 0u);
    EXPECT_EQ(lines[2].rfind("{\"event\": \"frame\", \"gen\": 1, \"tracking\": [", 0), 0u);
    const auto second = std::find(lines.begin(), lines.end(), "{\"event\": \"radar\", \"gen\": 2}");
    ASSERT_NE(second, lines.end());
    // The second radar frame is due at 0.1 s, after the engine frames at 0, 0.02, 0.04, 0.06 and
    // 0.08 s.
    EXPECT_EQ(std::count_if(lines.begin(), second,
                            [](const std::string& l) { return l.find("frame") != std::string::npos; }),
              5);

    // Each fixed line parses as JSON with 144 smoothed cells.
    auto& mapper = JsonMapper::ForThread();
    JsonValue fixed = mapper.Parse(lines[1]);
    JsonValue smoothed;
    ASSERT_TRUE(fixed.Find("smoothed", smoothed));
    EXPECT_EQ(smoothed.Size(), 144u);
}

}  // namespace
}  // namespace ambient
