#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ambient {

namespace {

using SinkList = std::vector<std::pair<Log::SinkId, Log::Sink>>;

struct Registry {
    std::mutex mutex;
    // Replaced whole on every change, so a message takes a snapshot without holding the lock while
    // sinks run (a sink may log or remove itself).
    std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();
    Log::SinkId nextId = 0;
    std::atomic<bool> stderrEnabled{true};
};

// Never destroyed: threads may still log while static objects are torn down at exit.
Registry& GetRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

std::atomic<std::uint64_t> g_nextThreadId{0};

void WriteStderr(LogLevel level, std::string_view message) {
    flockfile(stderr);
    std::fputs(
        level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warning] " : "[info] "),
        stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    funlockfile(stderr);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Registry& registry = GetRegistry();
    if (registry.stderrEnabled.load(std::memory_order_relaxed)) WriteStderr(level, message);
    std::shared_ptr<const SinkList> sinks;
    {
        std::lock_guard lock(registry.mutex);
        sinks = registry.sinks;
    }
    if (sinks->empty()) return;
    const std::uint64_t thread = ThreadId();
    for (const auto& [id, sink] : *sinks) {
        try {
            sink(level, message, thread);
        } catch (...) {
            // A failing sink must not take the logging code path (often an error path) down with it.
        }
    }
}

Log::SinkId Log::AddSink(Sink sink) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto next = std::make_shared<SinkList>(*registry.sinks);
    const SinkId id = ++registry.nextId;
    next->emplace_back(id, std::move(sink));
    registry.sinks = std::move(next);
    return id;
}

void Log::RemoveSink(SinkId id) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto next = std::make_shared<SinkList>(*registry.sinks);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    registry.sinks = std::move(next);
}

void Log::SetStderrEnabled(bool enabled) {
    GetRegistry().stderrEnabled.store(enabled);
}
bool Log::StderrEnabled() {
    return GetRegistry().stderrEnabled.load();
}

std::uint64_t Log::ThreadId() {
    thread_local const std::uint64_t id = ++g_nextThreadId;
    return id;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

}  // namespace ambient
