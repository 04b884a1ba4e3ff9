#pragma once
#include <map>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

// Installer calibration: a histogram of the map's integer values over the cells under the object's
// 2-D box collider, since the analyser was enabled.
class MapAnalyzer : public Component {
public:
    AMBIENT_REFLECT(MapAnalyzer);

    Handle<MapSource> map;
    Handle<RadarDataPositionMapper> mapper;
    std::string percent;
    std::string raw;
    std::string meta;
    std::map<int, int> histogram;
    double startTime = 0;

    void OnEnable() override;
    void Update() override;
};

}  // namespace ambient
