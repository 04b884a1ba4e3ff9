/*
 * Reports facts about the graphics device, processor, memory and operating system. The graphics
 * strings come from GL and are empty when the calling thread has no current EGL context. The rest
 * is read from Linux system files by ReadFile, which gives empty text for a file it cannot open.
 * The Parse functions take plain text, so they work without those files.
 */
#include "engine/render/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/render/GlInclude.h"

namespace ambient {

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Strips double quotes as well as blanks, since os-release may quote its values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '"'))
        s.remove_suffix(1);
    return s;
}

// Calls fn(key, value) for every "key<sep>value" line.
template <class F>
void ForEachField(std::string_view text, char separator, F&& fn) {
    // Splits at the first separator only, so a value may contain more of them. Lines without one
    // are skipped, and a last line without a newline still counts.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t sep = line.find(separator);
        if (sep != std::string_view::npos) fn(Trim(line.substr(0, sep)), Trim(line.substr(sep + 1)));
    }
}

// Reads the number at the front and ignores what follows, so "16384 kB" gives 16384. Text that
// starts with no number gives 0; from_chars does not skip blanks, so callers trim first.
double ParseNumber(std::string_view s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool HasContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

std::string GlString(GLenum name) {
    if (!HasContext()) return {};
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : std::string();
}

}  // namespace

std::string SystemInfo::GraphicsDeviceType() {
    return HasContext() ? "OpenGLES3" : "Null";
}
std::string SystemInfo::GraphicsDeviceVendor() {
    return GlString(GL_VENDOR);
}
std::string SystemInfo::GraphicsDeviceName() {
    return GlString(GL_RENDERER);
}
std::string SystemInfo::GraphicsDeviceVersion() {
    return GlString(GL_VERSION);
}
int SystemInfo::GraphicsMemorySize() {
    return 0;
}

// Counts the "processor" entries, but takes model and clock from the first entry that has them, as
// cpuinfo repeats these for each processor.
SystemInfo::Processor SystemInfo::ParseCpuInfo(std::string_view text) {
    Processor p;
    std::string hardware;
    ForEachField(text, ':', [&](std::string_view key, std::string_view value) {
        if (key == "processor") {
            ++p.count;
        } else if (key == "model name" && p.model.empty()) {
            p.model = value;
        } else if (key == "Hardware" && hardware.empty()) {
            hardware = value;  // ARM kernels name the SoC here and give no model name
        } else if (key == "cpu MHz" && p.frequencyMHz == 0) {
            p.frequencyMHz = static_cast<int>(std::lround(ParseNumber(value)));
        }
    });
    if (p.model.empty()) p.model = hardware.empty() ? "unknown" : hardware;
    return p;
}

int SystemInfo::ParseMemInfoMB(std::string_view text) {
    int mb = 0;
    ForEachField(text, ':', [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal") mb = static_cast<int>(ParseNumber(value) / 1024.0);  // given in kB
    });
    return mb;
}

std::string SystemInfo::ParseOsReleaseName(std::string_view text) {
    std::string pretty, name;
    ForEachField(text, '=', [&](std::string_view key, std::string_view value) {
        if (key == "PRETTY_NAME") pretty = value;
        if (key == "NAME") name = value;
    });
    // PRETTY_NAME wins over NAME wherever the two stand in the text.
    return pretty.empty() ? name : pretty;
}

SystemInfo::Processor SystemInfo::ProcessorInfo() {
    Processor p = ParseCpuInfo(ReadFile("/proc/cpuinfo"));
    if (p.count == 0) p.count = static_cast<int>(std::thread::hardware_concurrency());
    if (p.frequencyMHz == 0) {
        // ARM kernels leave the clock out of cpuinfo; cpufreq has it in kHz.
        const std::string khz = ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        // A reading of 2400000 gives 2400 MHz; if the file cannot be read, the clock stays 0.
        p.frequencyMHz = static_cast<int>(std::lround(ParseNumber(Trim(khz)) / 1000.0));
    }
    return p;
}

int SystemInfo::SystemMemorySize() {
    return ParseMemInfoMB(ReadFile("/proc/meminfo"));
}

std::string SystemInfo::OperatingSystem() {
    std::string os;
    utsname u{};
    if (uname(&u) == 0) os = std::string(u.sysname) + " " + u.release;
    const std::string distribution = ParseOsReleaseName(ReadFile("/etc/os-release"));
    // Joins kernel and distribution with " / " only when both are known, so either can stand
    // alone.
    if (!distribution.empty()) os += (os.empty() ? "" : " / ") + distribution;
    return os.empty() ? "unknown" : os;
}

std::int64_t SystemInfo::ProcessResidentBytes() {
    // statm: total and resident size in pages.
    const std::string statm = ReadFile("/proc/self/statm");
    const size_t space = statm.find(' ');
    if (space == std::string::npos) return 0;
    // Skips the total and parses the second number, stopping at the next blank. With "5000 1200
    // 300" and 4096-byte pages the result is 1200 * 4096 = 4915200 bytes.
    const std::string_view rest = std::string_view(statm).substr(space + 1);
    long long pages = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), pages);
    return static_cast<std::int64_t>(pages) * sysconf(_SC_PAGESIZE);
}

}  // namespace ambient
