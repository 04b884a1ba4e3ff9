#include "radar/motion/RadarMotionTypes.h"

#include "maps/MapsTypes.h"

namespace ambient {

void RegisterRadarMotionTypes() {
    RegisterMapsTypes();
}

}  // namespace ambient
