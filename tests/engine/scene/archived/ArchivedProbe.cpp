/*
 * Registers ArchivedProbe as a component, with probeValue as its one reflected field.
 */
#include "tests/engine/scene/archived/ArchivedProbe.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(ArchivedProbe, [](auto& t) { t.Field("probeValue", &ArchivedProbe::probeValue); });

}  // namespace ambient
