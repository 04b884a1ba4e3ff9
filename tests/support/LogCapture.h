#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace ambient {

// Collects every engine log line written while it lives, from any thread (package loading logs
// from its worker). Read `lines` once the threads that log are done; the counting helpers lock.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines;

    // Whether a line contains `text`; how many lines do; how many lines have `level`.
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    size_t Count(std::string_view text) const;
    size_t Count(LogLevel level) const;
    // The texts of the lines with `level`, in the order they were logged.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    Log::SinkId _id;
};

}  // namespace ambient
