/*
 * Registers DepthVerticalMap on top of RadarArrayMap, adding no fields.
 */
#include "maps/DepthVerticalMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DepthVerticalMap, [](auto& t) { t.template Base<RadarArrayMap>(); });

}  // namespace ambient
