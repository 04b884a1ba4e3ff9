#include "radar/RadarTypes.h"

#include "engine/data/TypeInfo.h"
#include "radar/EvkRadarListener.h"
#include "radar/RadarData.h"
#include "radar/RadarDataAccessor.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

void RegisterRadarTypes() {
    // Naming each type links its registration into the program.
    TypeOf<RadarData>();
    TypeOf<RadarDataAccessor>();
    TypeOf<RadarDataPositionMapper>();
    TypeOf<EvkRadarListener>();
}

}  // namespace ambient
