#pragma once
#include "engine/core/Vector3.h"
#include "signal/Matrix3x3.h"

namespace ambient {

// Three-dimensional Kalman filter with identity transition and measurement: a position smoother.
class Vector3KalmanFilter {
public:
    Vector3KalmanFilter(Vector3 initialState, float initialCovariance, float processNoise,
                        float measurementNoise);

    // Throws InvalidOperationException when P + R is singular.
    Vector3 Update(const Vector3& measurement);

    const Vector3& State() const { return _state; }
    const Matrix3x3& Covariance() const { return _covariance; }

private:
    Matrix3x3 _covariance;
    Matrix3x3 _processNoise;
    Matrix3x3 _measurementNoise;
    Vector3 _state;
};

}  // namespace ambient
