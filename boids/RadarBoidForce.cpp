/*
 * Update turns the radar's average into the strength _alpha and its tracking point, through a
 * Kalman filter, into _position; ShouldApply and CalculateForce only read that state, so the pull
 * is as fresh as the last Update. A missing accessor zeroes the strength at once, without the
 * usual fade.
 */
#include "boids/RadarBoidForce.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "signal/Exceptions.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RadarBoidForce, [](auto& t) {
    t.Field("dataArray", &RadarBoidForce::dataArray)
        .Field("trackingPoint", &RadarBoidForce::trackingPoint)
        .Field("_initialCovariance", &RadarBoidForce::_initialCovariance)
        .Field("_processNoise", &RadarBoidForce::_processNoise)
        .Field("_measurementNoise", &RadarBoidForce::_measurementNoise)
        .Field("Radius", &RadarBoidForce::Radius)
        .Field("Power", &RadarBoidForce::Power)
        .Field("MaximumDepth", &RadarBoidForce::MaximumDepth)
        .Field("AlphaDeltaUp", &RadarBoidForce::AlphaDeltaUp)
        .Field("AlphaDeltaDown", &RadarBoidForce::AlphaDeltaDown);
});

void RadarBoidForce::Start() {
    // Cleared together with building a new filter, so running Start again is what brings a failed
    // force back.
    _filterFailed = false;
    _kalmanFilter.emplace(Vector3(0, 0, 0), _initialCovariance, _processNoise, _measurementNoise);
}

void RadarBoidForce::Update() {
    const RadarDataAccessor* accessor = RadarDataAccessor::Instance.Get();
    if (!accessor) {
        _alpha = 0;
        return;
    }
    const float target = Mathf::Clamp01(accessor->GetAverage(dataArray) / MaximumDepth);
    // An average of 3.5 with MaximumDepth 7 gives target 0.5. From 0, a rate of 1 per second gets
    // there in half a second; the fall back to 0 at 0.1 per second takes five.
    const float rate = target > _alpha ? AlphaDeltaUp : AlphaDeltaDown;
    const float step = rate * Time::DeltaTime();
    const Vector2 measured = accessor->GetTrackingPoint(trackingPoint);
    _lastMeasuredPosition = measured;
    // Covers an Update that comes before Start, when there is no filter yet.
    if (!_kalmanFilter) Start();
    // After a failure the filter is not called again, and _alpha stays 0 because the fade below is
    // skipped.
    if (_filterFailed) return;
    try {
        const Vector3 filtered = _kalmanFilter->Update(Vector3(measured.x, measured.y, 0));
        _position = Vector2(filtered.x, filtered.y);
    } catch (const InvalidOperationException& e) {
        // Truly singular noises: a stale point must not keep pulling, nor the failure fill the log.
        _filterFailed = true;
        _alpha = 0;
        Log::Error("RadarBoidForce " + GetSceneObject().Name() + ": the tracking filter failed (" + e.what() +
                   "); the force is off");
        return;
    }
    // Comes after the filter, so the strength moves only in a frame that also produced a valid
    // point.
    _alpha = Mathf::MoveTowards(_alpha, target, step);
}

bool RadarBoidForce::ShouldApply(const IBoid& boid) {
    return Enabled() && !_filterFailed && (_position - boid.Position()).SqrMagnitude() < Radius * Radius;
}

Vector2 RadarBoidForce::CalculateForce(const IBoid& boid) {
    if (!Enabled()) return Vector2(0, 0);
    // No velocity term: a pull of constant length at any distance.
    return (_position - boid.Position()).Normalized() * _alpha * Power;
}

}  // namespace ambient
