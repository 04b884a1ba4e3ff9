/*
 * Registers the processed depth source with RadarArrayMap as its reflected base.
 */
#include "maps/RawDepthMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RawDepthMap, [](auto& t) { t.template Base<RadarArrayMap>(); });

}  // namespace ambient
