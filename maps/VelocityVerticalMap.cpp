/*
 * Registers VelocityVerticalMap as a scene component with RadarArrayMap as its base.
 */
#include "maps/VelocityVerticalMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VelocityVerticalMap, [](auto& t) { t.template Base<RadarArrayMap>(); });

}  // namespace ambient
