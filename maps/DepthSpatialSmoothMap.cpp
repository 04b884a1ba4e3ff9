/*
 * Registers DepthSpatialSmoothMap on top of RawDepthMap, adding no fields.
 */
#include "maps/DepthSpatialSmoothMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DepthSpatialSmoothMap, [](auto& t) { t.template Base<RawDepthMap>(); });

}  // namespace ambient
