#include "host/RadarWatchdog.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RadarWatchdog, [](auto&) {});

}  // namespace ambient
