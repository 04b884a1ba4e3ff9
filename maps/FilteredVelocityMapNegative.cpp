/*
 * Registers the negative-peak source with VelocityMap as its reflected base type.
 */
#include "maps/FilteredVelocityMapNegative.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FilteredVelocityMapNegative, [](auto& t) { t.template Base<VelocityMap>(); });

}  // namespace ambient
