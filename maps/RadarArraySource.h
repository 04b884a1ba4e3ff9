#pragma once
#include <vector>

#include "maps/RadarArrayMap.h"

namespace ambient {

// A base source over one processed array of the radar owner. The sources differ only by the array,
// the nominal maximum and whether they need the array to exist before they are ready; each is one
// instance of this template, registered under the name scene files use.
template <class A>
class RadarArraySource : public RadarArrayMap {
public:
    RadarArraySource() : RadarArrayMap(A::MAX_VALUE, A::REQUIRES_ARRAY) {}
    RadarArraySource(const RadarArraySource&) = default;

protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return A::Of(processed);
    }
};

namespace radar_arrays {

// The maximum is a whole number: clang 14 (the fuzz build) takes no float template arguments.
template <std::vector<float> RadarProcessed::*Member, int Max, bool Requires>
struct Field {
    static constexpr float MAX_VALUE = static_cast<float>(Max);
    static constexpr bool REQUIRES_ARRAY = Requires;
    static const std::vector<float>* Of(const RadarProcessed& p) { return &(p.*Member); }
};

// The smoothed depth is reached through a pointer that is null before the first frame.
struct DepthSpatialSmoothed {
    static constexpr float MAX_VALUE = 19.0f;
    static constexpr bool REQUIRES_ARRAY = true;
    static const std::vector<float>* Of(const RadarProcessed& p) { return p.depthSpatialSmoothed; }
};

}  // namespace radar_arrays

// The processed depth.
using RawDepthMap = RadarArraySource<radar_arrays::Field<&RadarProcessed::depth, 19, true>>;
// The smoothed depth map (none before the owner's first frame).
using DepthSpatialSmoothMap = RadarArraySource<radar_arrays::DepthSpatialSmoothed>;
// The per-column depth the owner builds.
using DepthVerticalMap = RadarArraySource<radar_arrays::Field<&RadarProcessed::depthVertical, 19, true>>;
// The raw velocity (offset 32).
using VelocityMap = RadarArraySource<radar_arrays::Field<&RadarProcessed::velocity, 255, false>>;
// The velocity with the offset taken out.
using VelocityCorrectedMap =
    RadarArraySource<radar_arrays::Field<&RadarProcessed::velocityCorrected, 255, false>>;
// The per-column velocity the owner builds.
using VelocityVerticalMap =
    RadarArraySource<radar_arrays::Field<&RadarProcessed::velocityVertical, 19, true>>;
// Positive and negative (as magnitudes) velocity peaks of the velocity blocks; all zero, as the owner
// labels no blocks.
using FilteredVelocityMapPositive =
    RadarArraySource<radar_arrays::Field<&RadarProcessed::filteredVelocityPositive, 255, false>>;
using FilteredVelocityMapNegative =
    RadarArraySource<radar_arrays::Field<&RadarProcessed::filteredVelocityNegative, 255, false>>;

AMBIENT_DECLARE_TYPE(RawDepthMap);
AMBIENT_DECLARE_TYPE(DepthSpatialSmoothMap);
AMBIENT_DECLARE_TYPE(DepthVerticalMap);
AMBIENT_DECLARE_TYPE(VelocityMap);
AMBIENT_DECLARE_TYPE(VelocityCorrectedMap);
AMBIENT_DECLARE_TYPE(VelocityVerticalMap);
AMBIENT_DECLARE_TYPE(FilteredVelocityMapPositive);
AMBIENT_DECLARE_TYPE(FilteredVelocityMapNegative);

}  // namespace ambient
