/*
 * Builds each log line from type, method, thread id and message, then hands it to the engine log
 * at the matching level.
 */
#include "host/facade/AmbientDebug.h"

#include "engine/core/Log.h"

namespace ambient {

std::string AmbientDebug::FormatPrefix(std::string_view type, std::string_view method) {
    // A line without a method also drops the type and begins with the thread id in brackets.
    if (method.empty()) return {};
    std::string prefix;
    prefix.reserve(type.size() + 1 + method.size());
    prefix.append(type).append("-").append(method);
    return prefix;
}

uint64_t AmbientDebug::CurrentThreadId() {
    // The namespace is needed, because a plain Log here would name this class's own member
    // function.
    return ambient::Log::ThreadId();
}

std::string AmbientDebug::FormatLine(std::string_view type, std::string_view method,
                                     std::string_view message) {
    // For example, RadarWatchdog-Start(7): Start.
    return fmt::format("{0}({1}): {2}", FormatPrefix(type, method), CurrentThreadId(), message);
}

void AmbientDebug::Log(std::string_view type, std::string_view method, std::string_view message) {
    ambient::Log::Info(FormatLine(type, method, message));
}

void AmbientDebug::Warn(std::string_view type, std::string_view method, std::string_view message) {
    ambient::Log::Warning(FormatLine(type, method, message));
}

void AmbientDebug::Error(std::string_view type, std::string_view method, std::string_view message) {
    ambient::Log::Error(FormatLine(type, method, message));
}

}  // namespace ambient
