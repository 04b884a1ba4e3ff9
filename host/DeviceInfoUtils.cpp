#include "host/DeviceInfoUtils.h"

namespace ambient {

void DeviceInfoUtils::PrintGraphicsDeviceInfo() {}

}  // namespace ambient
