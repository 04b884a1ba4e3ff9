#include "radar/RadarDataAccessor.h"

#include <algorithm>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

StaticSlot<RadarDataAccessor> RadarDataAccessor::Instance;

AMBIENT_REGISTER_COMPONENT(RadarDataAccessor, [](auto& t) {
    t.Field("_radarData", &RadarDataAccessor::_radarData)
        .Field("_positionMapper", &RadarDataAccessor::_positionMapper);
});

RadarProcessed* RadarDataAccessor::Processed() const {
    RadarData* raw = _radarData.Get();
    return raw ? &raw->radarProcessed : nullptr;
}

const std::vector<float>* RadarDataAccessor::GetDataArray(DataArray type) const {
    RadarProcessed* p = Processed();
    if (p == nullptr) return nullptr;
    switch (type) {
        case DataArray::Energy:
            return &p->energy;
        case DataArray::Depth:
            return &p->depth;
        case DataArray::Velocity:
            return &p->velocity;
        case DataArray::VelocityCorrected:
            return &p->velocityCorrected;
        case DataArray::DepthSpacialSmoothed:
            return p->depthSpatialSmoothed;
        case DataArray::FilteredVelocityPositive:
            return &p->filteredVelocityPositive;
        case DataArray::FilteredVelocityNegative:
            return &p->filteredVelocityNegative;
    }
    return nullptr;
}

std::span<const float> RadarDataAccessor::Span(DataArray type) const {
    const std::vector<float>* a = GetDataArray(type);
    return a ? std::span<const float>(*a) : std::span<const float>();
}

bool RadarDataAccessor::TestDataArray(DataArray type) const {
    return !Span(type).empty();
}

Vector2 RadarDataAccessor::Origin() const {
    const RadarDataPositionMapper* m = _positionMapper.Get();
    return m ? Vector2(m->myPosition.x, m->myPosition.y) : Vector2(0.0f, 0.0f);
}

Vector2 RadarDataAccessor::Scale() const {
    const RadarDataPositionMapper* m = _positionMapper.Get();
    return m ? m->scalePoint : Vector2(1.0f, 1.0f);
}

Vector2 RadarDataAccessor::ToWorld(Vector2 p) const {
    const Vector2 origin = Origin(), scale = Scale();
    return Vector2(origin.x + scale.x * p.x, origin.y + scale.y * p.y);
}

float RadarDataAccessor::GetPoint(std::span<const float> data, int x, int y, Vector2& worldPosition) const {
    const RadarProcessed* p = Processed();
    const int width = p ? p->azimuthBinCount : 0, height = p ? p->elevationBinCount : 0;
    worldPosition = ToWorld(Vector2(static_cast<float>(x) / static_cast<float>(width - 1),
                                    static_cast<float>(y) / static_cast<float>(height - 1)));
    const int64_t index = static_cast<int64_t>(x) + static_cast<int64_t>(y) * width;
    if (x < 0 || y < 0 || index >= static_cast<int64_t>(data.size())) return 0.0f;
    return data[static_cast<size_t>(index)];
}

float RadarDataAccessor::GetPoint(DataArray type, int x, int y, Vector2& worldPosition) const {
    return GetPoint(Span(type), x, y, worldPosition);
}

float RadarDataAccessor::GetPoint(std::span<const float> data, Vector2 worldPosition) const {
    const RadarProcessed* p = Processed();
    if (p == nullptr || data.empty() || p->azimuthBinCount < 1 || p->elevationBinCount < 1) return 0.0f;
    const int width = p->azimuthBinCount, height = p->elevationBinCount;
    const Vector2 origin = Origin(), scale = Scale();
    const float column = (worldPosition.x - origin.x) / scale.x * static_cast<float>(width - 1);
    const float row = (worldPosition.y - origin.y) / scale.y * static_cast<float>(height - 1);
    const int x = std::clamp(Mathf::RoundHalfEven(column), 0, width - 1);
    const int y = std::clamp(Mathf::RoundHalfEven(row), 0, height - 1);
    const size_t index = static_cast<size_t>(x + y * width);
    return index < data.size() ? data[index] : 0.0f;
}

float RadarDataAccessor::GetPoint(DataArray type, Vector2 worldPosition) const {
    return GetPoint(Span(type), worldPosition);
}

float RadarDataAccessor::GetAverage(std::span<const float> data) {
    if (data.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : data) sum += v;
    return sum / static_cast<float>(data.size());
}

float RadarDataAccessor::GetAverage(DataArray type) const {
    return GetAverage(Span(type));
}

float RadarDataAccessor::GetMax(std::span<const float> data) {
    float m = std::numeric_limits<float>::lowest();
    for (float v : data) m = std::max(m, v);
    return m;
}

float RadarDataAccessor::GetMax(DataArray type) const {
    return GetMax(Span(type));
}

Vector2 RadarDataAccessor::PointerWorldPosition() const {
    // Development input: the pointer over the screen stands for a position over the radar field.
    return ToWorld(Input::PointerPosition());
}

Vector2 RadarDataAccessor::GetTrackingPoint(TrackingPoint type) const {
    if (type == TrackingPoint::Mouse) return PointerWorldPosition();
    const RadarData* raw = _radarData.Get();
    if (raw == nullptr) return Origin();
    switch (type) {
        case TrackingPoint::Tracking:
            return ToWorld(raw->tracking);
        case TrackingPoint::SpacialSmooth:
            return ToWorld(raw->spacialSmoothTracking);
        case TrackingPoint::TemporalSmooth:
            return ToWorld(raw->temporalSmoothTracking);
        case TrackingPoint::TemporalSpacialSmooth:
            return ToWorld(raw->temporalSpacialSmoothTracking);
        default:
            return Origin();
    }
}

Vector2 RadarDataAccessor::GetLastTrackingPoint(TrackingPoint type) const {
    switch (type) {
        case TrackingPoint::Mouse:
            return _lastMouse;
        case TrackingPoint::Tracking:
            return ToWorld(_lastTracking);
        case TrackingPoint::SpacialSmooth:
            return ToWorld(_lastSpacialSmoothTracking);
        case TrackingPoint::TemporalSmooth:
            return ToWorld(_lastTemporalSmoothTracking);
        case TrackingPoint::TemporalSpacialSmooth:
            return ToWorld(_lastTemporalSpacialSmoothTracking);
        default:
            return Origin();
    }
}

Vector2 RadarDataAccessor::GetTrackingPointVelocity(TrackingPoint type) const {
    return (GetTrackingPoint(type) - GetLastTrackingPoint(type)) * Time::DeltaTime();
}

void RadarDataAccessor::OnEnable() {
    Instance = this;
}

void RadarDataAccessor::OnDisable() {
    if (Instance == this) Instance = nullptr;
}

void RadarDataAccessor::LateUpdate() {
    if (const RadarData* raw = _radarData.Get()) {
        _lastTracking = raw->tracking;
        _lastSpacialSmoothTracking = raw->spacialSmoothTracking;
        _lastTemporalSmoothTracking = raw->temporalSmoothTracking;
        _lastTemporalSpacialSmoothTracking = raw->temporalSpacialSmoothTracking;
    }
    _lastMouse = PointerWorldPosition();
}

}  // namespace ambient
