/*
 * Writes one block of log lines between two marker lines, asking SystemInfo and Screen for the
 * values during the call. Nothing is kept between calls, so a later call asks for them again.
 */
#include "host/DeviceInfoUtils.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"

#ifndef AMBIENT_ENGINE_VERSION
// Used when the build does not define the macro. A build that does must give it a value fmt can
// format, such as a quoted string.
#define AMBIENT_ENGINE_VERSION "unknown"
#endif

namespace ambient {

void DeviceInfoUtils::PrintGraphicsDeviceInfo() {
    // Fetched once, so the model, count and frequency logged below belong to the same reading.
    const SystemInfo::Processor cpu = SystemInfo::ProcessorInfo();
    Log::Info("~~~ Device Info ~~~");
    Log::Info(fmt::format("Engine version {0}", AMBIENT_ENGINE_VERSION));
    Log::Info(fmt::format("Graphics device type {0}", SystemInfo::GraphicsDeviceType()));
    Log::Info("Graphics device vendor " + SystemInfo::GraphicsDeviceVendor());
    Log::Info("Graphics device name " + SystemInfo::GraphicsDeviceName());
    Log::Info("Graphics device version " + SystemInfo::GraphicsDeviceVersion());
    Log::Info("CPU type " + cpu.model);
    Log::Info(fmt::format("CPU config {0} x {1}", cpu.count, cpu.frequencyMHz));
    Log::Info(fmt::format("System memory size {0}", SystemInfo::SystemMemorySize()));
    Log::Info(fmt::format("Graphical memory size {0}", SystemInfo::GraphicsMemorySize()));
    Log::Info(fmt::format("Screen resolution {0} x {1}", Screen::Width(), Screen::Height()));
    Log::Info(fmt::format("Rendering at {0} x {1}", Screen::Width(), Screen::Height()));
    Log::Info("Operating system " + SystemInfo::OperatingSystem());
    Log::Info("~~~ END Device Info ~~~");
}

}  // namespace ambient
