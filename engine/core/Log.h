#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace ambient {

enum class LogLevel { Info, Warning, Error };

// The engine log. Sinks see every message from every thread, called on the thread that logged;
// a sink must be thread-safe itself if several threads log.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message, std::uint64_t threadId)>;
    using SinkId = std::uint64_t;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    // The built-in sink that writes lines to stderr; on by default.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();

    // A small id for the calling thread, stable for its life (the first thread to ask gets 1).
    static std::uint64_t ThreadId();

    static const char* LevelName(LogLevel level);
};

}  // namespace ambient
