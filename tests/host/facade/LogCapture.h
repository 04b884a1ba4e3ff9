/*
 * Registers a sink with the engine log on construction and removes it on destruction, so a test
 * can search or count the lines gathered in between.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace ambient {

// Collects every engine log line written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The sink keeps this object's address, so the capture must stay in place until its
        // destructor runs.
        _id = Log::AddSink([this](LogLevel level, std::string_view message, auto&&...) {
            lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { Log::RemoveSink(_id); }

    std::vector<Line> lines;

    bool Contains(std::string_view text) const {
        for (const Line& l : lines)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

private:
    decltype(Log::AddSink(nullptr)) _id;
};

}  // namespace ambient
