#pragma once
#include <span>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticSlot.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

enum class DataArray {
    Energy = 0,
    Depth = 1,
    Velocity = 2,
    VelocityCorrected = 3,
    DepthSpacialSmoothed = 4,
    FilteredVelocityPositive = 5,
    FilteredVelocityNegative = 6,
};

enum class TrackingPoint {
    Mouse = -1,
    Tracking = 0,
    SpacialSmooth = 1,
    TemporalSmooth = 2,
    TemporalSpacialSmooth = 3,
};

AMBIENT_ENUM(DataArray, {"Energy", DataArray::Energy}, {"Depth", DataArray::Depth},
             {"Velocity", DataArray::Velocity}, {"VelocityCorrected", DataArray::VelocityCorrected},
             {"DepthSpacialSmoothed", DataArray::DepthSpacialSmoothed},
             {"FilteredVelocityPositive", DataArray::FilteredVelocityPositive},
             {"FilteredVelocityNegative", DataArray::FilteredVelocityNegative})
AMBIENT_ENUM(TrackingPoint, {"Mouse", TrackingPoint::Mouse}, {"Tracking", TrackingPoint::Tracking},
             {"SpacialSmooth", TrackingPoint::SpacialSmooth},
             {"TemporalSmooth", TrackingPoint::TemporalSmooth},
             {"TemporalSpacialSmooth", TrackingPoint::TemporalSpacialSmooth})

// The one door through which scenes read the radar: arrays by name, cells by index or world position,
// tracking points in world space and their movement since the previous frame.
// Without a radar owner reads give none / 0 and tracking points the origin; without a mapper the field
// is the unit square at the world origin.
class RadarDataAccessor : public Component {
public:
    static StaticSlot<RadarDataAccessor> Instance;

    Handle<RadarData> _radarData;
    Handle<RadarDataPositionMapper> _positionMapper;
    Vector2 _lastMouse;
    Vector2 _lastTracking;
    Vector2 _lastSpacialSmoothTracking;
    Vector2 _lastTemporalSmoothTracking;
    Vector2 _lastTemporalSpacialSmoothTracking;

    RadarData* Raw() const { return _radarData.Get(); }
    RadarProcessed* Processed() const;
    RadarDataPositionMapper* PositionMapper() const { return _positionMapper.Get(); }

    const std::vector<float>* GetDataArray(DataArray type) const;
    bool TestDataArray(DataArray type) const;

    float GetPoint(std::span<const float> data, int x, int y, Vector2& worldPosition) const;
    float GetPoint(DataArray type, int x, int y, Vector2& worldPosition) const;
    float GetPoint(std::span<const float> data, Vector2 worldPosition) const;
    float GetPoint(DataArray type, Vector2 worldPosition) const;

    static float GetAverage(std::span<const float> data);
    float GetAverage(DataArray type) const;
    static float GetMax(std::span<const float> data);
    float GetMax(DataArray type) const;

    Vector2 GetTrackingPoint(TrackingPoint type) const;
    Vector2 GetLastTrackingPoint(TrackingPoint type) const;
    Vector2 GetTrackingPointVelocity(TrackingPoint type) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Vector2 Origin() const;
    Vector2 Scale() const;
    Vector2 ToWorld(Vector2 normalised) const;
    Vector2 PointerWorldPosition() const;
    std::span<const float> Span(DataArray type) const;
};

AMBIENT_DECLARE_TYPE(RadarDataAccessor);

}  // namespace ambient
