#pragma once
#include <limits>
#include <optional>

#include "boids/IBoidForce.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataAccessor.h"
#include "signal/Vector3KalmanFilter.h"

namespace ambient {

// Draws boids towards the smoothed tracking point of a person, with a strength that follows the mean
// of a radar array: it fades in while presence builds and fades out slowly when it goes.
class RadarBoidForce : public Component, public IBoidForce {
public:
    DataArray dataArray = DataArray::DepthSpacialSmoothed;
    TrackingPoint trackingPoint = TrackingPoint::TemporalSpacialSmooth;
    float Radius = std::numeric_limits<float>::infinity();
    float Power = 0;
    float MaximumDepth = 7;
    float AlphaDeltaUp = 1;
    float AlphaDeltaDown = 0.1f;

    // The filtered attraction point.
    const Vector2& Position() const { return _position; }
    float Alpha() const { return _alpha; }

    void Start() override;
    void Update() override;

    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

    AMBIENT_REFLECT(RadarBoidForce);

protected:
    float _initialCovariance = 0;
    float _processNoise = 0;
    float _measurementNoise = 0;
    std::optional<Vector3KalmanFilter> _kalmanFilter;
    Vector2 _lastMeasuredPosition{0, 0};
    Vector2 _position{0, 0};
    float _alpha = 0;
    bool _filterFailed = false;  // the filter met a singular matrix; the force stays off
};

}  // namespace ambient
