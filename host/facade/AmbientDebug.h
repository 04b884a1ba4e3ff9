#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace ambient {

// Logging facade of the host bridge, the scene loader and the radar code. Every line reads
// "Type-Method(threadId): message". There is no caller reflection in C++, so callers name their type
// and method themselves (AMBIENT_LOG supplies the method from __func__).
class AmbientDebug {
public:
    static constexpr bool ENABLE_VERBOSE_LOGS = false;

    static void Log(std::string_view type, std::string_view method, std::string_view message);
    static void Warn(std::string_view type, std::string_view method, std::string_view message);
    // For the few failures that are errors rather than warnings (a frame the radar code rejects).
    static void Error(std::string_view type, std::string_view method, std::string_view message);
    static void VerboseLog(std::string_view type, std::string_view method, std::string_view message) {
        if constexpr (ENABLE_VERBOSE_LOGS) Log(type, method, message);
    }
    // Formats only when verbose logging is built in, so disabled verbose lines cost nothing on hot paths.
    template <class... Args>
    static void VerboseLog(std::string_view type, std::string_view method, fmt::format_string<Args...> format,
                           Args&&... args) {
        if constexpr (ENABLE_VERBOSE_LOGS)
            Log(type, method, fmt::format(format, std::forward<Args>(args)...));
    }

    // "Type-Method", or empty text when no method is named.
    static std::string FormatPrefix(std::string_view type, std::string_view method);
    static std::string FormatLine(std::string_view type, std::string_view method, std::string_view message);
    static uint64_t CurrentThreadId();
};

}  // namespace ambient

#define AMBIENT_LOG(type, message) ::ambient::AmbientDebug::Log(type, __func__, message)
#define AMBIENT_WARN(type, message) ::ambient::AmbientDebug::Warn(type, __func__, message)
