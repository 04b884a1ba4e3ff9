/*
 * Registers VelocityCorrectedMap as a scene component with RadarArrayMap as its base.
 */
#include "maps/VelocityCorrectedMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VelocityCorrectedMap, [](auto& t) { t.template Base<RadarArrayMap>(); });

}  // namespace ambient
