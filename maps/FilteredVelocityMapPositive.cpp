/*
 * Registers the positive-peak source with VelocityMap as its reflected base type.
 */
#include "maps/FilteredVelocityMapPositive.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FilteredVelocityMapPositive, [](auto& t) { t.template Base<VelocityMap>(); });

}  // namespace ambient
