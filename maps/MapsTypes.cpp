#include "maps/MapsTypes.h"

#include "engine/data/TypeInfo.h"
#include "maps/AnimatePerMap.h"
#include "maps/CentroidGradient.h"
#include "maps/DynamicRangeMap.h"
#include "maps/EmptyMap.h"
#include "maps/FilteredSmoothMap.h"
#include "maps/MapAnalyzer.h"
#include "maps/MaxColumnMap.h"
#include "maps/RadarArraySource.h"
#include "maps/TestableMap.h"
#include "maps/VerticalBowlCorrectionMap.h"
#include "maps/VerticalDepthCorrectionMap.h"
#include "maps/VerticalDepthMap.h"
#include "maps/VerticalEdgeCorrectionMap.h"
#include "radar/RadarTypes.h"

namespace ambient {

void RegisterMapsTypes() {
    RegisterRadarTypes();
    // Naming each type links its registration into the program.
    TypeOf<RawDepthMap>();
    TypeOf<DepthSpatialSmoothMap>();
    TypeOf<DepthVerticalMap>();
    TypeOf<VelocityMap>();
    TypeOf<VelocityCorrectedMap>();
    TypeOf<VelocityVerticalMap>();
    TypeOf<FilteredVelocityMapPositive>();
    TypeOf<FilteredVelocityMapNegative>();
    TypeOf<EmptyMap>();
    TypeOf<FilteredSmoothMap>();
    TypeOf<DynamicRangeMap>();
    TypeOf<MaxColumnMap>();
    TypeOf<TestableMap>();
    TypeOf<VerticalDepthMap>();
    TypeOf<VerticalDepthCorrectionMap>();
    TypeOf<VerticalEdgeCorrectionMap>();
    TypeOf<VerticalBowlCorrectionMap>();
    TypeOf<MapAnalyzer>();
    TypeOf<CentroidGradient>();
    TypeOf<AnimatePerMap>();
}

}  // namespace ambient
