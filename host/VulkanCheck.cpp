/*
 * Start builds a single info line from the device type string that SystemInfo returns.
 */
#include "host/VulkanCheck.h"

#include "engine/core/Log.h"
#include "engine/render/SystemInfo.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VulkanCheck, [](auto&) {});

void VulkanCheck::Start() {
    Log::Info("Current Graphics API: " + SystemInfo::GraphicsDeviceType());
}

}  // namespace ambient
