#pragma once

namespace ambient {

// The device report the loader writes at start-up: engine, graphics adapter, processor, memory,
// screen and operating system, read from the device itself.
class DeviceInfoUtils {
public:
    static void PrintGraphicsDeviceInfo();
};

}  // namespace ambient
