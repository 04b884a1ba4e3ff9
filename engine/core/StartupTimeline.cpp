/*
 * Records when named start-up phases were first reached and prints them on one line. Mark takes
 * the time from the process's start tick and the boot clock, then appends it to a list that
 * Summary reads and Reset clears. One mutex guards that list.
 */
#include "engine/core/StartupTimeline.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace ambient {

namespace {
std::mutex g_mutex;
std::vector<std::pair<std::string, double>> g_marks;  // in the order they happened
}  // namespace

double StartupTimeline::MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    const size_t close = text.rfind(')');
    timespec now{};
    const long hz = sysconf(_SC_CLK_TCK);
    // The start tick counts from boot, time asleep included, so the present must be read from the
    // same kind of clock.
    if (close == std::string::npos || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    // Field 22 (starttime) is the 20th after the name.
    for (int i = 0; i < 19 && fields >> field; ++i) {
    }
    if (!(fields >> startTicks)) return -1;
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    // At 100 ticks a second, tick 12345 is 123450 ms after boot; a present of 123500 ms gives 50.
    return nowMs - static_cast<double>(startTicks) * 1e3 / static_cast<double>(hz);
}

void StartupTimeline::Mark(std::string_view phase) {
    // Reads g_marks, so call it only with g_mutex held.
    const auto marked = [&] {
        return std::any_of(g_marks.begin(), g_marks.end(), [&](const auto& m) { return m.first == phase; });
    };
    {
        std::lock_guard lock(g_mutex);
        // Spares a repeated phase the file read, which runs unlocked; another thread may add the
        // phase meanwhile, hence the second check below.
        if (marked()) return;
    }
    const double ms = MillisecondsSinceProcessStart();
    std::lock_guard lock(g_mutex);
    if (!marked()) g_marks.emplace_back(std::string(phase), ms);
}

std::string StartupTimeline::Summary() {
    std::lock_guard lock(g_mutex);
    std::string out;
    for (const auto& [phase, ms] : g_marks) {
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.0f ms", ms);
        out += (out.empty() ? "" : ", ") + phase + figure;
    }
    return out;
}

void StartupTimeline::Reset() {
    std::lock_guard lock(g_mutex);
    g_marks.clear();
}

}  // namespace ambient
