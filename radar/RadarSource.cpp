#include "radar/RadarSource.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RadarSource, [](auto& t) {
    t.Field("energy", &RadarSource::energy)
        .Field("depth", &RadarSource::depth)
        .Field("velocity", &RadarSource::velocity)
        .Field("elevationBinCount", &RadarSource::elevationBinCount)
        .Field("azimuthBinCount", &RadarSource::azimuthBinCount)
        .Field("binSize", &RadarSource::binSize);
});

}  // namespace ambient
