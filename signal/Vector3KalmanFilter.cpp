/*
 * Blends noisy positions into a running estimate, weighing the estimate's covariance against the
 * measurement noise.
 */
#include "signal/Vector3KalmanFilter.h"

namespace ambient {

Vector3KalmanFilter::Vector3KalmanFilter(Vector3 initialState, float initialCovariance, float processNoise,
                                         float measurementNoise)
    : _covariance(initialCovariance),
      _processNoise(processNoise),
      _measurementNoise(measurementNoise),
      _state(initialState) {}

Vector3 Vector3KalmanFilter::Update(const Vector3& measurement) {
    const Matrix3x3 p = _covariance + _processNoise;
    _covariance = p;
    // With diagonal matrices, p = 3 and measurement noise 1 on an axis give a gain of 3/4, so a
    // measurement 4 away moves the state by 3.
    const Matrix3x3 k = p * Matrix3x3::Inverse(p + _measurementNoise);
    _state = _state + k * (measurement - _state);
    _covariance = (Matrix3x3::Identity() - k) * p;
    return _state;
}

}  // namespace ambient
