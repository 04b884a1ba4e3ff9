// The log overlay takes lines from any thread while the frame thread draws its text. Under the tsan
// preset ThreadSanitizer checks the queue and the text; under ASan a torn or freed string would crash.
#include <atomic>
#include <regex>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "host/HostTypes.h"
#include "host/LogTextToDisplay.h"

namespace ambient {
namespace {

TEST(ConcurrentLogOverlay, FourThreadsLoggingDuringSixHundredFramesShowOnlyWholeLastLines) {
    RegisterHostTypes();
    const bool stderrWas = Log::StderrEnabled();
    Log::SetStderrEnabled(false);
    Runtime runtime;
    auto* overlay = runtime.CreateObject("Overlay")->AddComponent<LogTextToDisplay>();
    // A second overlay goes while the threads still log into it.
    SceneObject* doomed = runtime.CreateObject("Doomed");
    doomed->AddComponent<LogTextToDisplay>();

    constexpr int THREADS = 4, LINES = 10000, FRAMES = 600;
    std::atomic<int> started{0};
    std::atomic<bool> go{false};
    std::atomic<int> frame{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            ++started;
            while (!go) std::this_thread::yield();
            // Spread over all the frames, so that every frame draws while lines arrive.
            for (int i = 0; i < LINES; ++i) {
                while (frame < static_cast<long>(i) * FRAMES / LINES) std::this_thread::yield();
                Log::Info(fmt::format("thread {} line {:05}", t, i));
            }
        });
    while (started < THREADS) std::this_thread::yield();
    go = true;

    const std::regex line(
        R"( \d{4}-\d{2}-\d{2} \| \d{2}:\d{2}:\d{2}\.\d{3} (thread \d line \d{5}|hello|No/Null radar data\. Ignoring update\.))");
    int malformed = 0, tooLong = 0;
    for (int f = 0; f < FRAMES; ++f) {
        if (f == FRAMES / 2) runtime.Destroy(doomed);
        runtime.Frame(1.0 / 60);
        frame = f + 1;
        const std::string& text = overlay->OverlayText();
        int count = 0;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++count)
            if (!std::regex_match(text.substr(start, end - start), line)) ++malformed;
        if (count > overlay->maxLines) ++tooLong;
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(tooLong, 0);

    // Once the threads are done, the overlay holds exactly the last maxLines lines, in order.
    for (int i = 0; i < 12; ++i) Log::Info(fmt::format("final {}", i));
    runtime.Frame(1.0 / 60);
    std::vector<std::string> lines;
    const std::string& text = overlay->OverlayText();
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(static_cast<int>(lines.size()), overlay->maxLines);
    for (int i = 0; i < overlay->maxLines; ++i)
        EXPECT_TRUE(lines[i].ends_with(fmt::format(" final {}", 12 - overlay->maxLines + i))) << lines[i];
    Log::SetStderrEnabled(stderrWas);
}

}  // namespace
}  // namespace ambient
