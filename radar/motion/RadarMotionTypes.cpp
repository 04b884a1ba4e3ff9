#include "radar/motion/RadarMotionTypes.h"

#include "engine/data/TypeInfo.h"
#include "maps/MapsTypes.h"
#include "radar/motion/PointToCentroid.h"
#include "radar/motion/PresenceData.h"
#include "radar/motion/RadarMotionMonitor.h"
#include "radar/motion/TrackCenter.h"
#include "radar/motion/TrackTransform.h"
#include "radar/motion/VelocityAggregator.h"

namespace ambient {

void RegisterRadarMotionTypes() {
    RegisterMapsTypes();
    TypeOf<RadarMotionMonitor>();
    TypeOf<VelocityAggregator>();
    TypeOf<TrackCenter>();
    TypeOf<TrackTransform>();
    TypeOf<PointToCentroid>();
    TypeOf<PresenceData>();
}

}  // namespace ambient
