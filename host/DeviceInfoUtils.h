#pragma once

namespace ambient {

// The device report written when the loader starts. It comes with the diagnostics; until then it
// writes nothing.
class DeviceInfoUtils {
public:
    static void PrintGraphicsDeviceInfo();
};

}  // namespace ambient
