/*
 * Drives the runtime through its C interface as a host would, and checks what comes back: result
 * codes, error texts, host callbacks, log lines, state hashes, snapshots and pixels. Posted
 * messages and radar frames wait in a queue until ambient_frame delivers them, so the tests post,
 * run frames and then look at what a Recorder collected. Package loading finishes some frames
 * later, hence the loops that wait for a number of callbacks. The later tests run two runtimes in
 * turn and compare them with the same runtimes run alone, which would expose state shared between
 * them.
 */
#include "ambient/host.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects what a runtime sends its host. The calls and thread ids have no lock, because callbacks
// are expected on the thread that runs the frames and reads them here; log lines may come from
// another thread, so reading or clearing them takes logMutex.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

// Stores a callback as method("text"), the form the expectations are written in. Comparing strlen
// with the length shows that the text is terminated and holds no embedded null.
void OnCallback(void* user, const char* method, const char* text, size_t len) {
    auto* r = static_cast<Recorder*>(user);
    EXPECT_EQ(std::strlen(text), len);
    r->calls.push_back(std::string(method) + "(\"" + std::string(text, len) + "\")");
    r->threads.push_back(std::this_thread::get_id());
}

// Copies the line, so nothing here depends on how long the runtime keeps its buffer. It takes
// logMutex, so a test must not run a frame while it holds that lock.
void OnLog(void* user, ambient_log_level, const char* line, size_t len) {
    auto* r = static_cast<Recorder*>(user);
    std::lock_guard lock(r->logMutex);
    r->logLines.emplace_back(line, len);
}

// The path is pasted in without JSON escaping, so it must hold no quotes or backslashes.
std::string SceneData(long long id, const std::string& path) {
    return "{\"sceneId\": " + std::to_string(id) + ", \"assetBundlePath\": \"" + path + "\"}";
}

// The braces zero the fields not named here, and size tells the library how much of the struct
// this caller knows. A window of 0 asks for an offscreen output.
ambient_output_options OutputOptions(int width, int height, int samples, int window = 0) {
    ambient_output_options options{};
    options.size = sizeof options;
    options.width = width;
    options.height = height;
    options.samples = samples;
    options.window = window;
    return options;
}

// A runtime whose callbacks and log lines go to `rec`; null if it could not be made.
ambient_runtime* CreateRecorded(Recorder& rec) {
    // The runtime keeps a pointer to the recorder and still calls it while being destroyed, so the
    // recorder has to outlive the runtime.
    ambient_config config{};
    config.size = sizeof config;
    config.log_to_stderr = 0;
    config.log_callback = &OnLog;
    config.log_user = &rec;
    ambient_runtime* rt = nullptr;
    // With no runtime to ask, the reason for a failed creation is read through a null handle.
    EXPECT_EQ(ambient_runtime_create(&config, &rt), AMBIENT_OK) << ambient_last_error(nullptr);
    if (rt) {
        EXPECT_EQ(ambient_set_host_callback(rt, &OnCallback, &rec), AMBIENT_OK);
    }
    return rt;
}

// Gives each test a fresh runtime and recorder. TearDown runs before the fixture's members are
// destroyed, so the recorder is still there for the callbacks that destruction sends.
class HostApiTest : public ::testing::Test {
public:
    Recorder rec;
    ambient_runtime* rt = nullptr;

    // A fatal failure here skips the test body but not TearDown, which then passes null to the
    // destroy call.
    void SetUp() override { ASSERT_NE(rt = CreateRecorded(rec), nullptr); }
    void TearDown() override { ambient_runtime_destroy(rt); }

    // A failed assertion in this helper returns from the helper, not from the test that called it.
    void Post(const char* method, const std::string& text) {
        ASSERT_EQ(ambient_post_message(rt, "UnityShim", method, text.data(), text.size()), AMBIENT_OK);
    }
    // Runs frames until at least n callbacks have arrived since the recorder was made, so n is a
    // running total and not a count of new calls. The sleep gives the loading worker real time;
    // 5000 rounds of a millisecond allow it at least five seconds. More than n calls also count as
    // success, so a test that needs an exact number checks it afterwards.
    bool RunUntilCalls(size_t n) {
        for (int i = 0; i < 5000 && rec.calls.size() < n; ++i) {
            EXPECT_EQ(ambient_frame(rt, 1.0 / 60.0), AMBIENT_OK);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return rec.calls.size() >= n;
    }
    // Runs 20 more frames so that a surplus or late callback has a chance to show before a test
    // checks exact counts.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            ambient_frame(rt, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(HostApiTest, LoadsUnloadsAndReportsOnTheFrameThread) {
    Post("LoadScene", SceneData(1, HELLO_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(1));
    Post("LoadScene", SceneData(2, SCRATCH_DIR "/missing.ambpkg"));
    // This frame delivers load 2 on its own, before the next two loads are posted.
    ambient_frame(rt, 1.0 / 60.0);
    // Loads 3 and 4 are posted with no frame between them. The later one wins, and scene 3 reports
    // neither success nor failure.
    Post("LoadScene", SceneData(3, HELLO_PACKAGE));
    Post("LoadScene", SceneData(4, RADAR_PACKAGE));
    // Four calls in total: scene 1 loaded, scene 2 failed, scene 4 loaded and its radar owner
    // started.
    ASSERT_TRUE(RunUntilCalls(4));
    Settle();
    ASSERT_EQ(rec.calls.size(), 4u);
    EXPECT_EQ(rec.calls[0], "onUnitySceneLoadedSuccessfully(\"1\")");
    EXPECT_EQ(rec.calls[1], "onUnitySceneLoadingFailure(\"2\")");
    // The order of these two is left open, so they are compared as a set.
    EXPECT_THAT(std::vector<std::string>(rec.calls.begin() + 2, rec.calls.end()),
                ::testing::UnorderedElementsAre("onUnitySceneLoadedSuccessfully(\"4\")",
                                                "onRadarEnabledSceneStarted(\"\")"));

    // Posted from another thread, delivered between frames on this one.
    std::thread poster([&] { Post("UnloadCurrentScene", ""); });
    // Joining first means the post is complete, and that no other thread touches the runtime once
    // frames run again.
    poster.join();
    // Two more calls on top of the four: the radar owner going away, then the unload request
    // completing.
    ASSERT_TRUE(RunUntilCalls(6));
    EXPECT_EQ(rec.calls[4], "onRadarEnabledSceneDestroyed(\"\")");
    EXPECT_EQ(rec.calls[5], "onUnityUnloadRequestCompleted(\"\")");
    for (auto id : rec.threads) EXPECT_EQ(id, std::this_thread::get_id());

    // The runtime is still alive and may log, so its lines are read under the lock.
    std::lock_guard lock(rec.logMutex);
    EXPECT_THAT(rec.logLines, ::testing::Contains(::testing::HasSubstr("LoadSceneInternal - Completed")));
}

TEST_F(HostApiTest, DestroyingTheRuntimeReportsTheRadarOwnerToTheHost) {
    Post("LoadScene", SceneData(1, RADAR_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(2));
    ambient_runtime_destroy(rt);
    // Clears the handle so that TearDown does not destroy the same runtime a second time.
    rt = nullptr;
    EXPECT_EQ(rec.calls.back(), "onRadarEnabledSceneDestroyed(\"\")");
}

TEST_F(HostApiTest, WithoutACallbackNothingIsSent) {
    // This removes the host callback but not the log callback, which was set in the config. The
    // failed load can therefore still be seen in the log while rec.calls stays empty.
    ASSERT_EQ(ambient_set_host_callback(rt, nullptr, nullptr), AMBIENT_OK);
    Post("LoadScene", SceneData(1, SCRATCH_DIR "/missing.ambpkg"));
    Settle();
    EXPECT_TRUE(rec.calls.empty());
    std::lock_guard lock(rec.logMutex);
    EXPECT_THAT(rec.logLines, ::testing::Contains(::testing::HasSubstr("sendOnUnitySceneLoadingFailure")));
}

TEST_F(HostApiTest, RejectsBadArgumentsWithAReason) {
    EXPECT_EQ(ambient_api_version(), AMBIENT_API_VERSION);
    // NaN is in the list because ordered comparisons with it are false, so a plain "less than
    // zero" check would let it through.
    for (double seconds : {-1.0, std::nan(""), static_cast<double>(INFINITY)}) {
        EXPECT_EQ(ambient_frame(rt, seconds), AMBIENT_ERROR_INVALID_ARGUMENT);
        EXPECT_STRNE(ambient_last_error(rt), "");
    }
    // A zero-length frame is valid, and a successful call clears the error left by the loop above.
    EXPECT_EQ(ambient_frame(rt, 0.0), AMBIENT_OK);
    EXPECT_STREQ(ambient_last_error(rt), "");
    EXPECT_EQ(ambient_post_message(rt, nullptr, "m", "", 0), AMBIENT_ERROR_INVALID_ARGUMENT);
    // A null text is refused when it claims a length of 3, but accepted with length 0 as an empty
    // message.
    EXPECT_EQ(ambient_post_message(rt, "t", "m", nullptr, 3), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ambient_post_message(rt, "t", "m", nullptr, 0), AMBIENT_OK);
    EXPECT_EQ(ambient_frame(nullptr, 0.0), AMBIENT_ERROR_INVALID_ARGUMENT);
    std::uint64_t hash = 0;
    EXPECT_EQ(ambient_state_hash(nullptr, &hash), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ambient_state_hash(rt, nullptr), AMBIENT_ERROR_INVALID_ARGUMENT);
}

TEST_F(HostApiTest, LocalTimeIsSetInTheDayAndRunsAtItsRate) {
    struct Case {
        double seconds, rate;
    };
    // Seconds must lie in the day, from 0 up to but not including 86400, and the rate must be
    // finite and not negative.
    for (const Case c :
         {Case{-1, 0}, Case{86400, 0}, Case{std::nan(""), 0}, Case{0, -1}, Case{0, INFINITY}}) {
        EXPECT_EQ(ambient_set_local_time(rt, c.seconds, c.rate), AMBIENT_ERROR_INVALID_ARGUMENT)
            << c.seconds << " " << c.rate;
        EXPECT_STRNE(ambient_last_error(rt), "");
    }
    double seconds = -1;
    EXPECT_EQ(ambient_get_local_time(rt, nullptr), AMBIENT_ERROR_INVALID_ARGUMENT);
    // One second of frame time at rate 2 moves the clock by two seconds: 86399 + 2 = 86401, which
    // wraps past 86400 to 1.
    ASSERT_EQ(ambient_set_local_time(rt, 86399.0, 2.0), AMBIENT_OK);
    ASSERT_EQ(ambient_frame(rt, 1.0), AMBIENT_OK);
    ASSERT_EQ(ambient_get_local_time(rt, &seconds), AMBIENT_OK);
    EXPECT_NEAR(seconds, 1.0, 1e-6) << "two seconds of day past midnight";
}

TEST_F(HostApiTest, DevelopmentKeysAreNamedAndButtonsNumbered) {
    for (const char* key : {"Space", "Escape", "UpArrow", "A", "Z", "Alpha9"}) {
        EXPECT_EQ(ambient_set_key(rt, key, 1), AMBIENT_OK) << key;
        EXPECT_EQ(ambient_set_key(rt, key, 0), AMBIENT_OK) << key;
    }
    // Names match by exact spelling and case: "space" is refused although "Space" is accepted
    // above, and "None" does not count as a key.
    for (const char* key : {"space", "None", "", "Spacebar"}) {
        EXPECT_EQ(ambient_set_key(rt, key, 1), AMBIENT_ERROR_INVALID_ARGUMENT) << key;
        EXPECT_THAT(ambient_last_error(rt), ::testing::HasSubstr("unknown key \"" + std::string(key) + "\""));
    }
    EXPECT_EQ(ambient_set_key(rt, nullptr, 1), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ambient_set_key(nullptr, "Space", 1), AMBIENT_ERROR_INVALID_ARGUMENT);
    // The three buttons are pressed and not released, so the frame at the end of the test runs
    // with them held.
    for (int button : {0, 1, 2}) EXPECT_EQ(ambient_set_pointer_button(rt, button, 1), AMBIENT_OK) << button;
    for (int button : {-1, 3}) {
        EXPECT_EQ(ambient_set_pointer_button(rt, button, 1), AMBIENT_ERROR_INVALID_ARGUMENT) << button;
        EXPECT_STRNE(ambient_last_error(rt), "");
    }
    EXPECT_EQ(ambient_set_pointer_button(nullptr, 0, 1), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ambient_frame(rt, 1.0 / 60.0), AMBIENT_OK);
}

// Creates, steps and destroys runtimes on four threads at once, which would disturb any
// process-wide setup or teardown that is not guarded. The threads count their successes, and the
// total is checked once they have joined.
TEST(HostApiConcurrencyTest, RuntimesAreCreatedAndDestroyedFromSeveralThreadsAtOnce) {
    constexpr int THREADS = 4, ROUNDS = 5;
    std::atomic<int> ready{0}, ok{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&] {
            // Each thread reports in and then spins until the others have too, so that the first
            // creations overlap instead of following thread start-up.
            ++ready;
            while (ready < THREADS) std::this_thread::yield();
            for (int i = 0; i < ROUNDS; ++i) {
                ambient_config config{};
                config.size = sizeof config;
                config.log_to_stderr = 0;
                ambient_runtime* rt = nullptr;
                if (ambient_runtime_create(&config, &rt) == AMBIENT_OK &&
                    ambient_frame(rt, 1.0 / 60.0) == AMBIENT_OK)
                    ++ok;
                // Reached after a failed creation as well, when rt is still null.
                ambient_runtime_destroy(rt);
            }
        });
    for (auto& th : threads) th.join();
    // 4 threads of 5 rounds make 20 runtimes that were created and ran a frame.
    EXPECT_EQ(ok, THREADS * ROUNDS);
}

// The size field lets hosts built against shorter or longer configs use the same library. Fields
// beyond a shorter size count as not given; a longer config is accepted as long as the part the
// library doesn't know is zero, since a value there would ask for something it can't do.
TEST(HostApiConfigTest, ReadsConfigsOfOtherSizes) {
    // Stands for the config of a newer host: the known fields followed by one the library has not
    // heard of.
    struct Bigger {
        ambient_config config;
        uint64_t future;
    };
    struct Case {
        const char* name;
        size_t size;
        uint64_t future;
        ambient_result expected;
    };
    // The size 2 cannot even hold the size field itself, so it is a bad argument and not a version
    // question. The last two rows differ only in the value of the extra field.
    for (const Case& c : std::vector<Case>{
             {"own size", sizeof(ambient_config), 0, AMBIENT_OK},
             {"older host, size field only", sizeof(size_t), 0, AMBIENT_OK},
             {"too small for the size field", 2, 0, AMBIENT_ERROR_INVALID_ARGUMENT},
             {"newer host, unknown field zero", sizeof(Bigger), 0, AMBIENT_OK},
             {"newer host, unknown field set", sizeof(Bigger), 1, AMBIENT_ERROR_VERSION},
         }) {
        SCOPED_TRACE(c.name);
        Bigger b{};
        b.config.size = c.size;
        b.config.log_to_stderr = 0;
        b.future = c.future;
        ambient_runtime* rt = nullptr;
        EXPECT_EQ(ambient_runtime_create(&b.config, &rt), c.expected) << ambient_last_error(nullptr);
        // The out handle is set exactly when creation succeeds; in the refused cases it stays
        // null.
        EXPECT_EQ(rt != nullptr, c.expected == AMBIENT_OK);
        ambient_runtime_destroy(rt);
    }
    EXPECT_EQ(ambient_runtime_create(nullptr, nullptr), AMBIENT_ERROR_INVALID_ARGUMENT);
}

}  // namespace

namespace {

// Builds a frame in which every bin has the same value, using one array for energy, depth and
// velocity. The bins form a flat list of width times height values, so 12 by 12 gives 144.
std::string RadarFrame(int width, int height, float energy) {
    std::string values;
    for (int i = 0; i < width * height; ++i) values += (i ? ", " : "") + std::to_string(energy);
    const std::string array = "[" + values + "]";
    return "{\"azimuthBinCount\": " + std::to_string(width) +
           ", \"elevationBinCount\": " + std::to_string(height) + ", \"energy\": " + array +
           ", \"depth\": " + array + ", \"velocity\": " + array + "}";
}

}  // namespace

// Radar frames carry no target name, unlike messages, so the runtime has to find the owner itself.
// The test checks this first with no owner present, then with an owner whose object name is not
// known to the post call.
TEST_F(HostApiTest, RadarFramesReachTheRadarOwnerWhateverItsObjectIsCalled) {
    const auto post = [&](const std::string& frame) {
        ASSERT_EQ(ambient_post_radar_frame(rt, frame.data(), frame.size()), AMBIENT_OK);
        ambient_frame(rt, 1.0 / 60.0);
    };
    // With no scene loaded the post still succeeds; what tells that the frame had no taker is a
    // log line.
    post(RadarFrame(12, 12, 1.0f));
    // Takes logMutex itself, so it must not be called with that lock held: std::mutex can't be
    // locked twice by one thread. This is why the clearing below sits in a block of its own.
    const auto has = [&](std::string_view text) {
        std::lock_guard lock(rec.logMutex);
        return std::any_of(rec.logLines.begin(), rec.logLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("no radar owner"));

    Post("LoadScene", SceneData(4, RADAR_PACKAGE));  // its owner's object is "RadarRoot"
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    {
        std::lock_guard lock(rec.logMutex);
        // Drops the lines from loading, so that the searches below match just what the next frames
        // cause.
        rec.logLines.clear();
    }
    post(RadarFrame(12, 12, 1.0f));
    EXPECT_FALSE(has("UpdateData")) << "a good frame is taken without complaint";
    // A frame the owner rejects shows that it, and not some object named after it, got the frame.
    post("{\"depth\": [1, 2,");
    // The cut-off JSON is accepted by the post call and rejected on delivery, where the log names
    // both the method and the owner's object.
    EXPECT_TRUE(has("UpdateData"));
    EXPECT_TRUE(has("RadarRoot"));

    EXPECT_EQ(ambient_post_radar_frame(nullptr, "{}", 2), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ambient_post_radar_frame(rt, nullptr, 2), AMBIENT_ERROR_INVALID_ARGUMENT);
}

// Host input is one stream: messages and radar frames arrive in the order they were posted. Each
// leaves a line of its own (a message nobody takes, a frame the owner rejects), so the log shows it.
TEST_F(HostApiTest, MessagesAndRadarFramesArriveInPostOrder) {
    // The scene is needed for its radar owner, without which the bad frames would not produce the
    // UpdateData line that the test looks for.
    Post("LoadScene", SceneData(4, RADAR_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(2));
    {
        std::lock_guard lock(rec.logMutex);
        rec.logLines.clear();
    }
    const std::string bad = "{\"depth\": [1, 2,";
    const auto message = [&](const char* method) {
        ASSERT_EQ(ambient_post_message(rt, "Nobody", method, "", 0), AMBIENT_OK);
    };
    // Messages and frames alternate, so a runtime with a separate queue for each kind would
    // deliver them grouped and fail the comparison.
    message("First");
    ASSERT_EQ(ambient_post_radar_frame(rt, bad.data(), bad.size()), AMBIENT_OK);
    message("Third");
    ASSERT_EQ(ambient_post_radar_frame(rt, bad.data(), bad.size()), AMBIENT_OK);
    // One frame has to deliver all four posts.
    ASSERT_EQ(ambient_frame(rt, 1.0 / 60.0), AMBIENT_OK);

    std::vector<std::string> order;
    // Held until the test body ends, which is fine because no frame runs after this point and
    // TearDown comes after the lock is released.
    std::lock_guard lock(rec.logMutex);
    for (const std::string& l : rec.logLines) {
        if (l.find("Message First") != std::string::npos) order.push_back("First");
        if (l.find("Message Third") != std::string::npos) order.push_back("Third");
        if (l.find("UpdateData") != std::string::npos) order.push_back("frame");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"First", "frame", "Third", "frame"}));
}

// Nothing the host posts is lost without its post call saying so: a message over the size limit is
// refused, and so is whatever would overfill the queue until a frame has taken it.
TEST_F(HostApiTest, HostInputOverItsLimitsIsRefusedByThePostCall) {
    // One byte over the limit, so the radar post below, which has no target or method to add, is
    // refused for its text alone.
    const std::string big(AMBIENT_MAX_MESSAGE_BYTES + 1, ' ');
    EXPECT_EQ(ambient_post_message(rt, "Nobody", "Big", big.data(), big.size()), AMBIENT_ERROR_TOO_LARGE);
    EXPECT_EQ(ambient_post_radar_frame(rt, big.data(), big.size()), AMBIENT_ERROR_TOO_LARGE);
    // Target and method count too.
    EXPECT_EQ(ambient_post_message(rt, "Nobody", "Big", big.data(), big.size() - 1), AMBIENT_ERROR_TOO_LARGE);
    // The text is now the limit minus 9 bytes; "Nobody" adds 6 and "Big" adds 3, which lands
    // exactly on the limit. With size() - 1 above, the same names put it 9 bytes over.
    EXPECT_EQ(ambient_post_message(rt, "Nobody", "Big", big.data(), big.size() - 10), AMBIENT_OK);
    // A radar frame counts without names, so its text may fill the whole limit.
    EXPECT_EQ(ambient_post_radar_frame(rt, big.data(), big.size() - 1), AMBIENT_OK);
    ASSERT_EQ(ambient_frame(rt, 1.0 / 60.0), AMBIENT_OK);

    const auto count = [&](std::string_view text) {
        std::lock_guard lock(rec.logMutex);
        return std::count_if(rec.logLines.begin(), rec.logLines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Exactly one line: the accepted post arrived, and the refused ones with the same method name
    // left nothing behind in the queue.
    EXPECT_EQ(count("Message Big to 'Nobody'"), 1);

    // Messages and radar frames share the queue, and a flood of empty messages fills it too.
    const std::string mb(1u << 20, ' ');
    // The second round repeats the fill to show that a frame gives back the full capacity, with no
    // bytes of earlier entries still counted.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            std::lock_guard lock(rec.logMutex);
            rec.logLines.clear();
        }
        size_t accepted = 0, empty = 0;
        ambient_result r = AMBIENT_OK;
        // The 100 is just a stop in case the queue does not fill; the loop is meant to end with
        // the first refusal.
        for (int i = 0; i < 100 && r == AMBIENT_OK; ++i) {
            // Even turns post a message and odd turns a radar frame, starting with a message,
            // which decides how many Fill lines are expected later.
            r = i % 2 ? ambient_post_radar_frame(rt, mb.data(), mb.size())
                      : ambient_post_message(rt, "Nobody", "Fill", mb.data(), mb.size());
            // Adds 1 for an accepted post and 0 for the refused one that ends the loop.
            accepted += r == AMBIENT_OK;
        }
        EXPECT_EQ(r, AMBIENT_ERROR_QUEUE_FULL);
        // All but one MiB of the queue, with what each entry counts on top.
        EXPECT_EQ(accepted, AMBIENT_MAX_QUEUED_BYTES / mb.size() - 1);
        while (ambient_post_message(rt, "Nobody", "Empty", "", 0) == AMBIENT_OK) ++empty;
        // Less than one MiB is left after the fill, and an empty message still costs at least
        // AMBIENT_QUEUED_ENTRY_BYTES. The number that fits is therefore below one MiB divided by
        // that cost; without the cost the loop above would have no end.
        EXPECT_LT(empty, (1u << 20) / AMBIENT_QUEUED_ENTRY_BYTES);
        EXPECT_EQ(ambient_post_message(rt, "Nobody", "Empty", "", 0), AMBIENT_ERROR_QUEUE_FULL);

        // One frame takes everything that was accepted, and the queue takes posts again.
        ASSERT_EQ(ambient_frame(rt, 1.0 / 60.0), AMBIENT_OK);
        // Messages took the even turns, so they are half of the accepted posts, rounded up: 7
        // accepted posts would be turns 0 to 6, with messages at 0, 2, 4 and 6, and (7 + 1) / 2 =
        // 4.
        EXPECT_EQ(count("Message Fill to 'Nobody'"), long((accepted + 1) / 2));
        EXPECT_EQ(count("Message Empty to 'Nobody'"), long(empty));
        EXPECT_EQ(ambient_post_message(rt, "Nobody", "Fill", mb.data(), mb.size()), AMBIENT_OK);
        // Empties the queue again so that the next round starts from nothing.
        ASSERT_EQ(ambient_frame(rt, 1.0 / 60.0), AMBIENT_OK);
    }
}

TEST_F(HostApiTest, OutputDrawsFramesThatCanBeReadBack) {
    const ambient_output_options options = OutputOptions(64, 36, 1);
    ASSERT_EQ(ambient_output_open(rt, &options), AMBIENT_OK) << ambient_last_error(rt);
    EXPECT_EQ(ambient_output_open(rt, &options), AMBIENT_ERROR_INVALID_ARGUMENT) << "one output per runtime";
    Post("LoadScene", SceneData(1, LINES_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(1));
    ASSERT_EQ(rec.calls[0], "onUnitySceneLoadedSuccessfully(\"1\")");
    // Runs one more frame after the load was reported, so that the pixels read below come from a
    // frame with the scene in place.
    ambient_frame(rt, 1.0 / 60.0);

    int width = 0, height = 0;
    // A null buffer with capacity 0 asks for the size alone, and the host can then allocate width
    // * height * 4 bytes, here 64 * 36 * 4 = 9216.
    ASSERT_EQ(ambient_output_read_pixels(rt, nullptr, 0, &width, &height), AMBIENT_OK);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 36);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // One byte too few is refused outright; a picture is not cut short the way a snapshot is.
    EXPECT_EQ(ambient_output_read_pixels(rt, pixels.data(), pixels.size() - 1, &width, &height),
              AMBIENT_ERROR_INVALID_ARGUMENT);
    ASSERT_EQ(ambient_output_read_pixels(rt, pixels.data(), pixels.size(), &width, &height), AMBIENT_OK);
    // The line crosses the middle row; the corners show the camera's background.
    const auto at = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * width + x) * 4]; };
    // Reads the first of the pixel's four bytes. Pixel (32, 18) is number 18 * 64 + 32 = 1184, so
    // its byte is at 4736. The limits of 200 and 40 leave room for small differences in drawing.
    EXPECT_GT(at(width / 2, height / 2), 200);
    EXPECT_LT(at(0, 0), 40);

    ambient_render_stats stats{};
    // Like the config and the output options, the stats struct has to state its size before the
    // call.
    stats.size = sizeof stats;
    ASSERT_EQ(ambient_output_stats(rt, &stats), AMBIENT_OK);
    EXPECT_GE(stats.draw_calls, 1);
}

TEST_F(HostApiTest, OutputOptionsOutOfRangeAreRefused) {
    struct Case {
        int width, height, samples;
        const char* out;
        int warmupThreads = 0;
    };
    // Each case spoils one option and keeps the others acceptable: a negative width, too great a
    // height, negative samples, an output name ending in .bmp, and thread counts of -1 and 65.
    for (const Case& c : {Case{-1, 10, 1, ""}, Case{10, 20000, 1, ""}, Case{10, 10, -2, ""},
                          Case{10, 10, 1, "frames.bmp"}, Case{10, 10, 1, "", -1}, Case{10, 10, 1, "", 65}}) {
        ambient_output_options options = OutputOptions(c.width, c.height, c.samples);
        options.out = c.out;
        options.warmup_threads = c.warmupThreads;
        EXPECT_NE(ambient_output_open(rt, &options), AMBIENT_OK)
            << c.width << "x" << c.height << " " << c.out << " warm-up threads " << c.warmupThreads;
    }
    EXPECT_EQ(ambient_output_open(rt, nullptr), AMBIENT_ERROR_INVALID_ARGUMENT);
    // After the refusals no output is open. The runtime then answers that the host should keep
    // running, while finishing an output that does not exist is an error.
    EXPECT_EQ(ambient_output_keep_running(rt), 1);
    EXPECT_EQ(ambient_output_finish(rt), AMBIENT_ERROR_INVALID_ARGUMENT);
}

namespace {

// One runtime as its host drives it: its own callback, package, radar feed and frame length.
struct DrivenRuntime {
    // Declared before rt because members are built in this order and creating the runtime already
    // needs the recorder. It also goes after the destructor body has run, so it can take the last
    // callbacks.
    Recorder rec;
    ambient_runtime* rt = nullptr;
    std::string package;
    long long sceneId;
    double dt;
    float phase;  // of its radar pattern
    int played = 0;

    // Zero-length frames while the package loads on its worker, padded to this many, so when the
    // worker finished does not show in the state.
    static constexpr int LOAD_FRAMES = 1500;

    // The parameters share the members' names: inside the parentheses the parameter is meant, so
    // the moved string is the argument. CreateRecorded gives rt its value in place of the null
    // default.
    DrivenRuntime(std::string package, long long sceneId, double dt, float phase)
        : rt(CreateRecorded(rec)), package(std::move(package)), sceneId(sceneId), dt(dt), phase(phase) {}
    bool Logged(const std::string& text) {
        std::lock_guard lock(rec.logMutex);
        return std::any_of(rec.logLines.begin(), rec.logLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    ~DrivenRuntime() { ambient_runtime_destroy(rt); }

    void Post(const char* method, const std::string& text) {
        EXPECT_EQ(ambient_post_message(rt, "UnityShim", method, text.data(), text.size()), AMBIENT_OK);
    }
    void Load() { Post("LoadScene", SceneData(sceneId, package)); }
    bool Loaded() const { return rec.calls.size() >= 2; }  // loaded, and its radar owner started
    int loadFrames = 0;
    // Passes no time, so waiting does not advance the clock, but it is counted because the number
    // of frames run may itself show in the state.
    void LoadFrame() {
        EXPECT_EQ(ambient_frame(rt, 0.0), AMBIENT_OK);
        ++loadFrames;
    }
    // Brings a run to the same number of load frames however fast the worker was: a load that took
    // 40 frames gets 1460 more. A load beyond 1500 can't be evened out and is reported as a
    // failure.
    void PadLoad() {
        EXPECT_LE(loadFrames, LOAD_FRAMES) << "the load took too many frames to compare runs";
        while (loadFrames < LOAD_FRAMES) LoadFrame();
    }
    // A blob of presence moving along the grid, at this runtime's own phase and pace.
    void Play() {
        std::string cells;
        // Turns the flat index into a cell, with x running fastest: index 114 is x = 6, y = 9.
        for (int i = 0; i < 144; ++i) {
            const float x = static_cast<float>(i % 12), y = static_cast<float>(i / 12);
            // The centre swings along x between 1 and 11 while y stays where the phase puts it. At
            // 0.05 radians a frame a full swing takes about 126 frames, so 240 played frames cover
            // nearly two.
            const float cx = 6.0f + 5.0f * std::sin(phase + 0.05f * played),
                        cy = 6.0f + 3.0f * std::cos(phase);
            // A bump that is 9 at its centre and falls to 0 three cells away. With phase 0 the
            // first frame has its centre at (6, 9): cell (6, 9) gets 9, (7, 9) gets 8 and (9, 9)
            // gets 0.
            const float v = std::max(0.0f, 9.0f - (x - cx) * (x - cx) - (y - cy) * (y - cy));
            cells += (i ? ", " : "") + std::to_string(v);
        }
        const std::string frame = "{\"azimuthBinCount\": 12, \"elevationBinCount\": 12, \"energy\": [" +
                                  cells + "], \"depth\": [" + cells + "], \"velocity\": [" + cells + "]}";
        EXPECT_EQ(ambient_post_radar_frame(rt, frame.data(), frame.size()), AMBIENT_OK);
        EXPECT_EQ(ambient_frame(rt, dt), AMBIENT_OK);
        // The pattern follows the count of played frames and not dt, so runs with different frame
        // lengths are fed the same radar data.
        ++played;
    }
    std::uint64_t Hash() const {
        std::uint64_t h = 0;
        EXPECT_EQ(ambient_state_hash(rt, &h), AMBIENT_OK);
        return h;
    }
    void Unload() {
        Post("UnloadCurrentScene", "");
        // Waits for four calls in total: the two from loading, then the radar owner's end and the
        // completed unload. It gives up quietly after 100 frames, and the caller checks the count.
        for (int i = 0; i < 100 && rec.calls.size() < 4; ++i) ambient_frame(rt, dt);
    }
};

constexpr int PLAYED_FRAMES = 240;

// Loads, plays and reports the hash after play, driving the given runtimes frame by frame in turn.
std::vector<std::uint64_t> RunInTurn(std::vector<DrivenRuntime*> runtimes) {
    // The loads are posted for all runtimes before any frame runs, so that their loading can
    // overlap.
    for (DrivenRuntime* r : runtimes) r->Load();
    // Limits the wait by real time, because loading depends on the worker and not on simulated
    // time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (bool all = false; !all && std::chrono::steady_clock::now() < end;) {
        // Assumes the pass is the last and takes that back if a runtime was still loading. A
        // runtime that has finished gets no further frames here; PadLoad makes up the difference
        // later.
        all = true;
        for (DrivenRuntime* r : runtimes)
            if (!r->Loaded()) {
                r->LoadFrame();
                all = false;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::uint64_t> hashes;
    for (DrivenRuntime* r : runtimes) {
        EXPECT_TRUE(r->Loaded()) << r->package;
        r->PadLoad();
    }
    // Switches runtime after every single frame, so state that one leaves behind outside itself
    // would be met by the other at once.
    for (int i = 0; i < PLAYED_FRAMES; ++i)
        for (DrivenRuntime* r : runtimes) r->Play();
    // The hashes are read before the first unload, since unloading changes the state being
    // compared. They come back in the order the runtimes were given.
    for (DrivenRuntime* r : runtimes) hashes.push_back(r->Hash());
    for (DrivenRuntime* r : runtimes) r->Unload();
    return hashes;
}

TEST(TwoRuntimesTest, InterleavedFramesMatchEachRuntimeRunAlone) {
    // Trackers follow their runtime's radar owner in their transforms, so their hash sees the feed
    // and the clock; the map chain reads its own radar owner on every frame.
    const auto makeA = [] { return std::make_unique<DrivenRuntime>(TRACKER_PACKAGE, 11, 1.0 / 60.0, 0.0f); };
    // Differs from the first in package, scene id, frame length and phase, so a mix-up in any of
    // them can show.
    const auto makeB = [] { return std::make_unique<DrivenRuntime>(MAPCHAIN_PACKAGE, 22, 1.0 / 25.0, 2.0f); };

    auto a = makeA(), b = makeB();
    const std::vector<std::uint64_t> together = RunInTurn({a.get(), b.get()});
    // Each host heard exactly its own runtime: its own scene id, its own radar owner.
    for (auto* r : {a.get(), b.get()}) {
        SCOPED_TRACE(r->package);
        ASSERT_EQ(r->rec.calls.size(), 4u);
        const std::string id = std::to_string(r->sceneId);
        // The first two calls may come in either order, while the two from unloading are checked
        // by position.
        EXPECT_THAT(std::vector<std::string>(r->rec.calls.begin(), r->rec.calls.begin() + 2),
                    ::testing::UnorderedElementsAre("onUnitySceneLoadedSuccessfully(\"" + id + "\")",
                                                    "onRadarEnabledSceneStarted(\"\")"));
        EXPECT_EQ(r->rec.calls[2], "onRadarEnabledSceneDestroyed(\"\")");
        EXPECT_EQ(r->rec.calls[3], "onUnityUnloadRequestCompleted(\"\")");
    }
    // And its log callback the lines of its own runtime only.
    EXPECT_TRUE(a->Logged("Loading sceneId 11"));
    EXPECT_FALSE(a->Logged("Loading sceneId 22"));
    EXPECT_TRUE(b->Logged("Loading sceneId 22"));
    EXPECT_FALSE(b->Logged("Loading sceneId 11"));
    // Both runtimes go before the next runs start, so that "alone" means no other runtime exists
    // in the process.
    a.reset();
    b.reset();

    auto aloneA = makeA();
    EXPECT_EQ(RunInTurn({aloneA.get()}), std::vector<std::uint64_t>{together[0]}) << "the trackers' runtime";
    aloneA.reset();
    auto aloneB = makeB();
    EXPECT_EQ(RunInTurn({aloneB.get()}), std::vector<std::uint64_t>{together[1]})
        << "the map chain's runtime";
    aloneB.reset();

    // The comparison has teeth: the trackers' runtime under another radar pattern, or with another
    // frame length, ends elsewhere.
    for (auto [phase, dt] : {std::pair{0.5f, 1.0 / 60.0}, std::pair{0.0f, 1.0 / 50.0}}) {
        // One change at a time, first the phase and then the frame length. The loop destroys each
        // runtime before it makes the next.
        auto other = std::make_unique<DrivenRuntime>(TRACKER_PACKAGE, 11, dt, phase);
        EXPECT_NE(RunInTurn({other.get()}), std::vector<std::uint64_t>{together[0]}) << phase << " " << dt;
    }
}

}  // namespace

namespace {

// Asks for the length first and fetches the text second, so no frame may run in between. The
// length leaves out the terminator, hence the extra byte. Filling the buffer with a nonzero
// character means that the null found at the end was written by the call.
std::string Snapshot(ambient_runtime* rt) {
    size_t length = 0;
    EXPECT_EQ(ambient_scene_snapshot(rt, nullptr, 0, &length), AMBIENT_OK);
    std::string json(length + 1, '\x7f');
    EXPECT_EQ(ambient_scene_snapshot(rt, json.data(), json.size(), &length), AMBIENT_OK);
    EXPECT_EQ(json[length], '\0');
    json.resize(length);
    return json;
}

}  // namespace

TEST_F(HostApiTest, SnapshotsFitTheBufferTheyAreGiven) {
    Post("LoadScene", SceneData(1, RADAR_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(2));
    const std::string json = Snapshot(rt);
    EXPECT_THAT(json, ::testing::HasSubstr(R"("name":"RadarRoot","path":"RadarRoot","scene":)"));
    EXPECT_THAT(json, ::testing::HasSubstr(R"({"type":"RadarData","enabled":true,"fields":{)"));

    // A short buffer gets the beginning, terminated, and never a byte past its end.
    char small[9];
    // Nine bytes are marked but the call is told of eight: seven characters and a terminator fit,
    // and the ninth byte must keep its mark.
    std::memset(small, 'x', sizeof small);
    size_t length = 0;
    ASSERT_EQ(ambient_scene_snapshot(rt, small, 8, &length), AMBIENT_OK);
    // The full length is reported even when the text was cut, so a host can tell that its buffer
    // was too short and how much it needs.
    EXPECT_EQ(length, json.size());
    EXPECT_EQ(std::string(small), json.substr(0, 7));
    EXPECT_EQ(small[8], 'x');
    EXPECT_EQ(ambient_scene_snapshot(rt, small, 0, &length), AMBIENT_OK) << "capacity 0 writes nothing";
    EXPECT_EQ(ambient_scene_snapshot(nullptr, nullptr, 0, &length), AMBIENT_ERROR_INVALID_ARGUMENT);
}

// A host (or the player watching a folder) asks whether a package would load before it replaces the
// running scene with it; asking runs nothing of the package and leaves the running scene as it was.
TEST_F(HostApiTest, CheckingAPackageLeavesTheRunningSceneAlone) {
    Post("LoadScene", SceneData(1, RADAR_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(2));
    // No frame runs between this snapshot and the one at the end, so a difference could only come
    // from the checks themselves.
    const std::string before = Snapshot(rt);

    // The process id keeps test processes that run at the same time out of each other's folder.
    // Ids do come round again, so a leftover folder is removed first.
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("ambient-check-" + std::to_string(::getpid()));
    std::filesystem::remove_all(broken);
    std::filesystem::copy(AMBIENT_SOURCE_DIR "/content/hello", broken,
                          std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the package is checked. Its component type is one that is not registered, which makes
    // the scene fail to load.
    std::ofstream(broken / "scenes/Second.json")
        << R"({"objects":[{"name":"Board","components":[{"type":"NoSuchComponent"}]}]})";
    struct Case {
        std::string path;
        ambient_result result;
        std::string error;
    };
    // A package file and a plain folder are both accepted. The broken folder's error has to name
    // the scene file at fault and not just the package. An empty error text matches whatever
    // message there is, so the first two rows test the result alone.
    const Case cases[] = {
        {HELLO_PACKAGE, AMBIENT_OK, ""},
        {AMBIENT_SOURCE_DIR "/content/hello", AMBIENT_OK, ""},
        {broken.string(), AMBIENT_ERROR_INVALID_ARGUMENT, broken.string() + ": scenes/Second.json"},
        {broken.string() + "/missing", AMBIENT_ERROR_INVALID_ARGUMENT, "file not found"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ambient_check_package(rt, c.path.c_str()), c.result) << c.path;
        EXPECT_THAT(ambient_last_error(rt), ::testing::HasSubstr(c.error)) << c.path;
    }
    EXPECT_EQ(ambient_check_package(rt, nullptr), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(ambient_check_package(nullptr, HELLO_PACKAGE), AMBIENT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(Snapshot(rt), before);
    std::filesystem::remove_all(broken);
}

namespace {

TEST_F(HostApiTest, TellsTheFrameRateTheSceneAsksForAndShowsTheOverlay) {
    int fps = -1;
    // Starting from -1 shows that the 0 was written by the call.
    ASSERT_EQ(ambient_target_frame_rate(rt, &fps), AMBIENT_OK);
    EXPECT_EQ(fps, 0) << "no scene asks for one";
    EXPECT_EQ(ambient_target_frame_rate(rt, nullptr), AMBIENT_ERROR_INVALID_ARGUMENT);
    Post("LoadScene", SceneData(1, LIMITED_PACKAGE));
    ASSERT_TRUE(RunUntilCalls(1));
    ASSERT_EQ(ambient_target_frame_rate(rt, &fps), AMBIENT_OK);
    EXPECT_EQ(fps, 24);

    // Switching the overlay on twice must leave one overlay object, which the count of its
    // component in the snapshot confirms.
    ASSERT_EQ(ambient_set_diagnostics_overlay(rt, 1), AMBIENT_OK);
    ASSERT_EQ(ambient_set_diagnostics_overlay(rt, 1), AMBIENT_OK);  // once is enough
    Settle();
    std::vector<char> json(1 << 20);
    size_t length = 0;
    ASSERT_EQ(ambient_scene_snapshot(rt, json.data(), json.size(), &length), AMBIENT_OK);
    const std::string state(json.data(), length);
    size_t overlays = 0;
    // Stepping one character past each match before searching again counts every occurrence once
    // and lets the loop reach the end.
    for (size_t at = 0; (at = state.find("\"LogTextToDisplay\"", at)) != std::string::npos; ++at) ++overlays;
    EXPECT_EQ(overlays, 1u) << state;
    EXPECT_NE(state.find("\"DiagnosticsOverlay\""), std::string::npos);
    ASSERT_EQ(ambient_set_diagnostics_overlay(rt, 0), AMBIENT_OK);
    // Removal is checked after some frames, like the switching on, so it need not take effect
    // within the call.
    Settle();
    ASSERT_EQ(ambient_scene_snapshot(rt, json.data(), json.size(), &length), AMBIENT_OK);
    EXPECT_EQ(std::string(json.data(), length).find("DiagnosticsOverlay"), std::string::npos);
}

}  // namespace

namespace {

// A runtime drawing its package into an offscreen output of its own, as a host drives it.
struct DrawingRuntime {
    // Describes one run completely, so that the run beside another runtime and the run alone can
    // be started from the same values.
    struct Setup {
        const char* package;
        int width, height, samples;
        bool loadBeforeOutput;  // the package's assets made before the output opens
        const char* status;     // drawn over every frame through the overlay
        int playFrames;         // then the runtime goes, and its output with it
    };
    static constexpr double DT = 1.0 / 30.0;

    Recorder rec;
    ambient_runtime* rt = nullptr;
    Setup setup;
    int loadFrames = 0;

    // Pins what could make two runs differ: a fixed seed, and a local time of 15:00 with rate 0 so
    // that the clock stands still. Posting the scene is left to Start, which therefore comes after
    // these settings.
    explicit DrawingRuntime(const Setup& s) : rt(CreateRecorded(rec)), setup(s) {
        EXPECT_EQ(ambient_set_seed(rt, 5), AMBIENT_OK);
        EXPECT_EQ(ambient_set_local_time(rt, 15 * 3600.0, 0.0), AMBIENT_OK);
        EXPECT_EQ(ambient_set_status_text(rt, s.status, std::strlen(s.status)), AMBIENT_OK);
    }
    ~DrawingRuntime() { ambient_runtime_destroy(rt); }

    ambient_result Open() {
        const ambient_output_options options = OutputOptions(setup.width, setup.height, setup.samples);
        return ambient_output_open(rt, &options);
    }
    // The output opened (drawing nothing until the package is in) unless it opens after the load.
    void Start() {
        // The output either opens now, switched off so that loading frames draw nothing, or opens
        // in FinishLoad once the package is in. Both orders must give a working picture.
        if (!setup.loadBeforeOutput) {
            ASSERT_EQ(Open(), AMBIENT_OK) << ambient_last_error(rt);
            ASSERT_EQ(ambient_output_set_active(rt, 0), AMBIENT_OK);
        }
        const std::string scene = SceneData(1, setup.package);
        ASSERT_EQ(ambient_post_message(rt, "UnityShim", "LoadScene", scene.data(), scene.size()), AMBIENT_OK);
    }
    // Searches the calls and does not look at a position, because a package with a radar owner
    // sends other callbacks too.
    bool Loaded() const {
        return std::find(rec.calls.begin(), rec.calls.end(), "onUnitySceneLoadedSuccessfully(\"1\")") !=
               rec.calls.end();
    }
    void LoadFrame() {
        // Zero-length frames keep the scene's time still during loading, which takes a different
        // number of frames from run to run.
        EXPECT_EQ(ambient_frame(rt, 0.0), AMBIENT_OK) << ambient_last_error(rt);
        ++loadFrames;
    }
    // Completes whichever order Start chose; from here on played frames are drawn. It must come
    // after Loaded has turned true.
    void FinishLoad() {
        if (setup.loadBeforeOutput) {
            ASSERT_EQ(Open(), AMBIENT_OK) << ambient_last_error(rt);
        } else {
            ASSERT_EQ(ambient_output_set_active(rt, 1), AMBIENT_OK);
        }
    }
    void Play() { EXPECT_EQ(ambient_frame(rt, DT), AMBIENT_OK) << ambient_last_error(rt); }
    // Reads the frame drawn last, so it belongs between a runtime's Play and its destruction. The
    // size that comes back is checked against the setup, which would catch an output reading
    // another one's picture.
    std::vector<uint8_t> Pixels() {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba(static_cast<size_t>(setup.width) * setup.height * 4);
        EXPECT_EQ(ambient_output_read_pixels(rt, rgba.data(), rgba.size(), &width, &height), AMBIENT_OK)
            << ambient_last_error(rt);
        EXPECT_EQ(width, setup.width);
        EXPECT_EQ(height, setup.height);
        return rgba;
    }
};

// Played frames whose pixels are compared (those a runtime lives to play).
constexpr int CAPTURED[] = {1, 12, 30, 45, 75};

using Frames = std::vector<std::vector<uint8_t>>;

// Loads every runtime's package and plays them frame by frame in turn, each until its playFrames;
// `beforePlay` runs once all are loaded. Each runtime's captured frames.
std::vector<Frames> PlayInTurn(const std::vector<DrawingRuntime::Setup>& setups,
                               const std::function<void()>& beforePlay = {}) {
    // Held by pointer because the runtime keeps the address of its recorder, which must not move,
    // and because one runtime can then be destroyed while the rest go on.
    std::vector<std::unique_ptr<DrawingRuntime>> runtimes;
    for (const auto& s : setups) runtimes.push_back(std::make_unique<DrawingRuntime>(s));
    for (auto& r : runtimes) r->Start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (bool all = false; !all && std::chrono::steady_clock::now() < end;) {
        all = true;
        for (auto& r : runtimes)
            if (!r->Loaded()) {
                r->LoadFrame();
                all = false;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& r : runtimes) {
        if (!r->Loaded()) ADD_FAILURE() << r->setup.package << " did not load";
        // Stops with an empty result, because playing a runtime whose scene is missing would
        // compare pictures of nothing.
        if (!r->Loaded()) return {};
        r->FinishLoad();
    }
    // Runs at a point where every output is open and no frame has been played yet.
    if (beforePlay) beforePlay();
    std::vector<Frames> frames(runtimes.size());
    // Frames count from 1 and the loop ends when the last runtime is gone. A runtime goes when the
    // count equals its playFrames, so that number must be at least 1.
    for (int frame = 1; std::any_of(runtimes.begin(), runtimes.end(), [](auto& r) { return r != nullptr; });
         ++frame)
        for (size_t i = 0; i < runtimes.size(); ++i) {
            if (!runtimes[i]) continue;
            runtimes[i]->Play();
            // The capture comes before the reset below, so a runtime's last frame can still be
            // read: with playFrames 30, frames 1, 12 and 30 are taken.
            if (std::find(std::begin(CAPTURED), std::end(CAPTURED), frame) != std::end(CAPTURED))
                frames[i].push_back(runtimes[i]->Pixels());
            if (frame == runtimes[i]->setup.playFrames) runtimes[i].reset();
        }
    return frames;
}

// Packs each pixel into one 32-bit value, sorts them so that equal ones stand together, and counts
// what unique leaves. This tells a drawn scene from a blank one.
size_t DistinctColours(const std::vector<uint8_t>& rgba) {
    std::vector<uint32_t> colours(rgba.size() / 4);
    std::memcpy(colours.data(), rgba.data(), colours.size() * 4);
    std::sort(colours.begin(), colours.end());
    return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// Two runtimes draw offscreen side by side in the process's one GL context, at their own sizes and
// samples, one with its package loaded before its output opened: every frame of each is byte for
// byte its frame alone, while both draw, after a window was refused beside them, and once the
// first one went with its output.
TEST(TwoRuntimesTest, OutputsDrawEachRuntimesOwnFramesInOneContext) {
    // The two setups differ in size, samples and order of opening. The first stops at frame 30
    // while the second plays on to 75, so the captures at 45 and 75 show the second after the
    // first and its output have gone.
    const DrawingRuntime::Setup hello{HELLO_PACKAGE, 320, 180, 4, false, "hello", 30};
    const DrawingRuntime::Setup koi{KOI_PACKAGE, 256, 256, 1, true, "koi pond", 75};

    const std::vector<Frames> together = PlayInTurn({hello, koi}, [] {
        // A window cannot share the context the outputs draw in: refused with the reason, and the
        // outputs open draw on untouched.
        Recorder rec;
        // This recorder is local to the lambda, so the third runtime is destroyed before the
        // lambda returns.
        ambient_runtime* third = CreateRecorded(rec);
        const ambient_output_options options = OutputOptions(64, 64, 1, 1);
        EXPECT_EQ(ambient_output_open(third, &options), AMBIENT_ERROR_BUSY);
        EXPECT_THAT(ambient_last_error(third),
                    ::testing::HasSubstr("an output is already open in another runtime"));
        int width = 0, height = 0;
        EXPECT_EQ(ambient_output_read_pixels(third, nullptr, 0, &width, &height),
                  AMBIENT_ERROR_INVALID_ARGUMENT)
            << "no output was left behind";
        ambient_runtime_destroy(third);
    });
    ASSERT_EQ(together.size(), 2u);
    // PlayInTurn destroys its runtimes before it returns, so each of these runs has the process to
    // itself.
    const Frames aloneHello = PlayInTurn({hello})[0];
    const Frames aloneKoi = PlayInTurn({koi})[0];
    // Hello lives for 30 frames and so has captures 1, 12 and 30; koi reaches all five.
    ASSERT_EQ(together[0].size(), 3u);
    ASSERT_EQ(together[1].size(), std::size(CAPTURED));
    ASSERT_EQ(aloneHello.size(), together[0].size());
    ASSERT_EQ(aloneKoi.size(), together[1].size());
    for (size_t i = 0; i < together[0].size(); ++i) {
        // Two blank pictures would be equal as well, so the lone frame must first show more than
        // four colours.
        EXPECT_GT(DistinctColours(aloneHello[i]), 4u)
            << "hello's frame " << CAPTURED[i] << " shows its scene";
        EXPECT_TRUE(together[0][i] == aloneHello[i]) << "hello's frame " << CAPTURED[i];
    }
    for (size_t i = 0; i < together[1].size(); ++i) {
        EXPECT_GT(DistinctColours(aloneKoi[i]), 4u) << "koi's frame " << CAPTURED[i] << " shows its scene";
        EXPECT_TRUE(together[1][i] == aloneKoi[i]) << "koi's frame " << CAPTURED[i];
    }
    // The frames move: a comparison of still pictures would not show one runtime drawn late.
    EXPECT_FALSE(aloneKoi.front() == aloneKoi.back());
}

}  // namespace

namespace {

// Beside a runtime's window, another runtime's offscreen output is refused with the reason (the
// window's context is its own), and the window draws on; once the window went, it opens.
TEST(TwoRuntimesTest, NoOutputOpensBesideAnotherRuntimesWindow) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display for a window";
    Recorder windowed, offscreen;
    ambient_runtime* a = CreateRecorded(windowed);
    ambient_runtime* b = CreateRecorded(offscreen);
    ambient_output_options options = OutputOptions(64, 36, 1, 1);
    ASSERT_EQ(ambient_output_open(a, &options), AMBIENT_OK) << ambient_last_error(a);
    const std::string scene = SceneData(1, LINES_PACKAGE);
    ASSERT_EQ(ambient_post_message(a, "UnityShim", "LoadScene", scene.data(), scene.size()), AMBIENT_OK);
    // Waits for the first callback, which tells that the load has ended.
    for (int i = 0; i < 5000 && windowed.calls.empty(); ++i) {
        ASSERT_EQ(ambient_frame(a, 1.0 / 60.0), AMBIENT_OK) << ambient_last_error(a);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(windowed.calls.empty());
    std::vector<uint8_t> before(64 * 36 * 4), after(before.size());
    int width = 0, height = 0;
    // Draws with no time passing, as the frame after the refusals does, so both pictures show the
    // same moment and should match exactly.
    ASSERT_EQ(ambient_frame(a, 0.0), AMBIENT_OK);
    ASSERT_EQ(ambient_output_read_pixels(a, before.data(), before.size(), &width, &height), AMBIENT_OK);

    // Both kinds are refused to the second runtime, an offscreen output as well as a second
    // window.
    for (int window : {0, 1}) {
        options.window = window;
        EXPECT_EQ(ambient_output_open(b, &options), AMBIENT_ERROR_BUSY) << window;
        EXPECT_THAT(ambient_last_error(b),
                    ::testing::HasSubstr("an output is already open in another runtime"));
    }
    ASSERT_EQ(ambient_frame(a, 0.0), AMBIENT_OK) << ambient_last_error(a);
    ASSERT_EQ(ambient_output_read_pixels(a, after.data(), after.size(), &width, &height), AMBIENT_OK);
    EXPECT_TRUE(before == after) << "the window's frames are untouched";
    // Checks the pixel in the middle, (32, 18), so that the match above is not one between two
    // empty pictures.
    EXPECT_GT(before[(18 * 64 + 32) * 4], 200) << "the line crosses the middle";

    // Destroying the runtime also closes its window, after which the same offscreen request that
    // was refused succeeds.
    ambient_runtime_destroy(a);
    options.window = 0;
    EXPECT_EQ(ambient_output_open(b, &options), AMBIENT_OK) << ambient_last_error(b);
    ambient_runtime_destroy(b);
}

}  // namespace
