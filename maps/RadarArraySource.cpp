#include "maps/RadarArraySource.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

// Each on its own line: the registration macro names its objects by line.
constexpr auto BASE = [](auto& t) { t.template Base<RadarArrayMap>(); };
AMBIENT_REGISTER_COMPONENT(RawDepthMap, BASE);
AMBIENT_REGISTER_COMPONENT(DepthSpatialSmoothMap, BASE);
AMBIENT_REGISTER_COMPONENT(DepthVerticalMap, BASE);
AMBIENT_REGISTER_COMPONENT(VelocityMap, BASE);
AMBIENT_REGISTER_COMPONENT(VelocityCorrectedMap, BASE);
AMBIENT_REGISTER_COMPONENT(VelocityVerticalMap, BASE);
AMBIENT_REGISTER_COMPONENT(FilteredVelocityMapPositive, BASE);
AMBIENT_REGISTER_COMPONENT(FilteredVelocityMapNegative, BASE);

}  // namespace ambient
