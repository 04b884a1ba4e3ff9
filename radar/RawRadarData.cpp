#include "radar/RawRadarData.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RadarFrame, [](auto& t) {
    t.Field("energy", &RadarFrame::energy)
        .Field("depth", &RadarFrame::depth)
        .Field("velocity", &RadarFrame::velocity);
});

AMBIENT_REGISTER_TYPE(RawRadarData, [](auto& t) {
    t.Field("frames", &RawRadarData::frames)
        .Field("elevationBinCount", &RawRadarData::elevationBinCount)
        .Field("azimuthBinCount", &RawRadarData::azimuthBinCount)
        .Field("binSize", &RawRadarData::binSize)
        .Field("frameRate", &RawRadarData::frameRate);
});

}  // namespace ambient
