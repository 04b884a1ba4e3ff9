/*
 * Sends messages through the static Log and checks what registered sinks and stderr receive. A
 * helper registers a sink for as long as it lives and gathers lines under a lock, since messages
 * may come from several threads. Sinks are shared by the whole process, so each test removes its
 * own before it ends.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambient {
namespace {

struct Line {
    LogLevel level;
    // An owned copy, because the sink is handed only a view of the text.
    std::string message;
    std::uint64_t thread;
};

// Collects lines from every thread.
class Capture {
public:
    Capture() {
        // The sink keeps a pointer to this object, so the object has to stay in place until the
        // destructor removes the sink.
        _id = Log::AddSink([this](LogLevel level, std::string_view message, std::uint64_t thread) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(message), thread});
        });
    }
    ~Capture() { Log::RemoveSink(_id); }
    // Returns a copy made under the lock, so the caller can read it while other threads go on
    // logging.
    std::vector<Line> Lines() {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    std::mutex _mutex;
    std::vector<Line> _lines;
    Log::SinkId _id;
};

TEST(Log, SinksReceiveLevelMessageAndThread) {
    Capture capture;
    Log::Info("first");
    Log::Warning("second");
    // The view covers five characters with no terminator after them, so the length has to be
    // respected.
    Log::Error(std::string_view("third line", 5));
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[0].message, "first");
    EXPECT_EQ(lines[2].message, "third");
    EXPECT_EQ(lines[0].thread, Log::ThreadId());
}

TEST(Log, EveryThreadsMessagesArriveWithStableDistinctIds) {
    Capture capture;
    const int threads = 8, perThread = 200;
    std::vector<std::thread> workers;
    // Sized up front so that each worker writes only its own element. The main thread reads them
    // after the joins, so no lock is needed.
    std::vector<std::uint64_t> ids(threads);
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, &ids] {
            ids[t] = Log::ThreadId();
            for (int i = 0; i < perThread; ++i) Log::Info("worker " + std::to_string(t));
        });
    for (auto& w : workers) w.join();
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), std::size_t(threads * perThread));
    // Each worker's text is its own, so every message must map to exactly one id, the one that
    // worker read for itself.
    std::map<std::string, std::set<std::uint64_t>> threadsPerMessage;
    for (const Line& l : lines) threadsPerMessage[l.message].insert(l.thread);
    EXPECT_EQ(threadsPerMessage.size(), std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(threadsPerMessage["worker " + std::to_string(t)], std::set<std::uint64_t>{ids[t]});
    EXPECT_EQ(std::set<std::uint64_t>(ids.begin(), ids.end()).size(), std::size_t(threads));
}

TEST(Log, SinksMayLogAndRemoveThemselvesWhileCalled) {
    std::vector<std::string> seen;
    // Declared before the sink, which captures it by reference and needs the id once it is called.
    Log::SinkId self = 0;
    self = Log::AddSink([&](LogLevel, std::string_view message, std::uint64_t) {
        seen.emplace_back(message);
        Log::RemoveSink(self);
        Log::Info("from inside");  // must not deadlock or reach this sink again
    });
    // The exception must stay inside the logger. If it left Log::Info, this test would end there.
    const Log::SinkId throwing =
        Log::AddSink([](LogLevel, std::string_view, std::uint64_t) { throw std::runtime_error("bad sink"); });
    Log::Info("outer");
    Log::Info("after");
    Log::RemoveSink(throwing);
    // Neither the nested message nor the later one arrives, as the sink had already removed
    // itself.
    EXPECT_EQ(seen, std::vector<std::string>{"outer"});
}

TEST(Log, StderrCanBeTurnedOff) {
    ::testing::internal::CaptureStderr();
    Log::Warning("visible");
    Log::SetStderrEnabled(false);
    Log::Warning("hidden");
    // The switch applies to the whole process, so it is turned back on for later tests.
    Log::SetStderrEnabled(true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("visible"), std::string::npos);
    EXPECT_EQ(err.find("hidden"), std::string::npos);
}

}  // namespace
}  // namespace ambient
