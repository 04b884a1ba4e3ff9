/*
 * Keeps a sink registered with Log from construction to destruction and answers queries about the
 * lines it stored.
 */
#include "tests/support/LogCapture.h"

namespace ambient {

LogCapture::LogCapture() {
    _id = Log::AddSink([this](LogLevel level, std::string_view message, std::uint64_t) {
        std::lock_guard lock(_mutex);
        // The message arrives as a view, so its text is copied to outlast the call.
        lines.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to go before the members do.
    Log::RemoveSink(_id);
}

size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    // A line counts once however often it holds the text.
    for (const Line& l : lines) n += l.text.find(text) != std::string::npos;
    return n;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (const Line& l : lines) n += l.level == level;
    return n;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const Line& l : lines)
        if (l.level == level) texts.push_back(l.text);
    return texts;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    lines.clear();
}

}  // namespace ambient
