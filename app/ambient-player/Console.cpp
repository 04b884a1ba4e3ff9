/*
 * Writes whole lines to standard output or standard error while keeping one progress line at the
 * bottom of the terminal. Every write takes the mutex, erases the progress line, prints and draws
 * it again, so the two never mix. The functions ending in Locked expect the caller to hold that
 * mutex, and _drawn records whether there is a line to erase.
 */
#include "app/ambient-player/Console.h"

#include <unistd.h>

Console::Console(bool progress) : _progress(progress && isatty(STDERR_FILENO)) {}

Console::~Console() {
    EndProgress();
}

void Console::Out(std::string_view line) {
    Write(stdout, line);
}

void Console::Err(std::string_view line) {
    Write(stderr, line);
}

void Console::Write(std::FILE* to, std::string_view line) {
    std::lock_guard lock(_mutex);
    ClearLocked();
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
    std::fflush(to);
    DrawLocked();
}

void Console::Progress(long long done, long long total) {
    if (!_progress) return;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(_mutex);
    if (!_started) {
        _started = true;
        _start = now;
    }
    // The first call and the final frame are always drawn; others wait until 250 ms have passed
    // since the last drawing.
    if (done < total && _drawn && now - _lastDraw < std::chrono::milliseconds(250)) return;
    _lastDraw = now;
    const double seconds = std::chrono::duration<double>(now - _start).count();
    const double fps = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    // Assumes the average speed so far holds: 50 of 200 frames in 10 s is 5 fps, so the other 150
    // take 30 s, shown as 0:30.
    const double eta = fps > 0 ? static_cast<double>(total - done) / fps : 0.0;
    char text[128];
    std::snprintf(text, sizeof text, "frame %lld/%lld  %.1f fps  %3.0f%%  ETA %d:%02d", done, total, fps,
                  total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0,
                  static_cast<int>(eta) / 60, static_cast<int>(eta) % 60);
    _line = text;
    ClearLocked();
    DrawLocked();
}

// With _progress off, later output no longer brings the line back. Calling it again does nothing,
// so the destructor may follow an explicit call.
void Console::EndProgress() {
    std::lock_guard lock(_mutex);
    ClearLocked();
    _line.clear();
    _progress = false;
}

void Console::ClearLocked() {
    if (!_drawn) return;
    // Returns to the first column and erases to the end of the line; this works because DrawLocked
    // prints no newline.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    _drawn = false;
}

void Console::DrawLocked() {
    if (!_progress || _line.empty()) return;
    std::fputs(_line.c_str(), stderr);
    std::fflush(stderr);
    _drawn = true;
}
