/*
 * Forwards to the radar type registration that the maps depend on.
 */
#include "maps/MapsTypes.h"

#include "radar/RadarTypes.h"

namespace ambient {

void RegisterMapsTypes() {
    RegisterRadarTypes();
}

}  // namespace ambient
