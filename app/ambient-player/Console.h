#pragma once
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

// The player's terminal: host lines on standard output, messages on standard error, and, when
// standard error is a terminal, one progress line kept below them. Lines may come from any thread
// (the engine logs from its loader thread); each is written whole.
class Console {
public:
    // `progress` asks for the progress line; it is shown only on a terminal.
    explicit Console(bool progress);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Out(std::string_view line);
    void Err(std::string_view line);
    // Frames done of total; redrawn at most a few times a second.
    void Progress(long long done, long long total);
    // Takes the progress line away for good.
    void EndProgress();
    bool ShowsProgress() const { return _progress; }

private:
    void Write(std::FILE* to, std::string_view line);
    void ClearLocked();
    void DrawLocked();

    std::mutex _mutex;
    bool _progress = false;
    bool _drawn = false;
    std::string _line;
    std::chrono::steady_clock::time_point _start, _lastDraw;
    bool _started = false;
};
