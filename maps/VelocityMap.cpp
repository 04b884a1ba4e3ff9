/*
 * Registers VelocityMap as a scene component with RadarArrayMap as its base.
 */
#include "maps/VelocityMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VelocityMap, [](auto& t) { t.template Base<RadarArrayMap>(); });

}  // namespace ambient
