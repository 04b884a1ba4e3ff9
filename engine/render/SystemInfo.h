#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ambient {

// What the device is: graphics interface and adapter, processor, memory, operating system. Graphics
// figures come from the GL context current on the calling thread (empty without one); the rest is
// read from the system each time it is asked.
class SystemInfo {
public:
    struct Processor {
        std::string model;  // "unknown" when the system does not say
        int count = 0;
        int frequencyMHz = 0;  // 0 when the system does not say
    };

    // The graphics interface in use: "OpenGLES3" with a current context, "Null" without one.
    static std::string GraphicsDeviceType();
    static std::string GraphicsDeviceVendor();
    static std::string GraphicsDeviceName();
    static std::string GraphicsDeviceVersion();
    // MB; 0 when the driver does not tell (GLES has no standard query).
    static int GraphicsMemorySize();

    static Processor ProcessorInfo();
    // MB of physical memory.
    static int SystemMemorySize();
    static std::string OperatingSystem();
    // Bytes of this process's memory held in RAM (its resident set); 0 when the system does not say.
    static std::int64_t ProcessResidentBytes();

    // The parsers behind the readings, for the formats of /proc/cpuinfo, /proc/meminfo and
    // /etc/os-release.
    static Processor ParseCpuInfo(std::string_view text);
    static int ParseMemInfoMB(std::string_view text);
    static std::string ParseOsReleaseName(std::string_view text);
};

}  // namespace ambient
