/*
 * Blends a predicted value with each measurement, weighted by how uncertain the prediction is.
 * Value and error covariance carry over from one Update to the next, so the calls must come in
 * time order; the settings are read afresh each time.
 */
#include "signal/FloatKalmanFilter.h"

#include "engine/data/TypeRegistry.h"
#include "signal/Exceptions.h"
#include "signal/StaticProcess.h"

namespace ambient {

using FloatKalmanFilterSettings = FloatKalmanFilter::Settings;
AMBIENT_REGISTER_TYPE_NAMED(FloatKalmanFilterSettings, "FloatKalmanFilterSettings", [](auto& t) {
    t.Field("InitialEstimate", &FloatKalmanFilterSettings::InitialEstimate)
        .Field("InitialErrorCovariance", &FloatKalmanFilterSettings::InitialErrorCovariance)
        .Field("ProcessNoise", &FloatKalmanFilterSettings::ProcessNoise)
        .Field("MeasurementNoise", &FloatKalmanFilterSettings::MeasurementNoise);
});

FloatKalmanFilter::FloatKalmanFilter(std::shared_ptr<const Settings> settings,
                                     std::unique_ptr<IKalmanFilterProcess> processModel)
    : _settings(std::move(settings)), _processModel(std::move(processModel)) {
    // Has to come before Reset, which reads the initial values through this pointer.
    if (!_settings) throw ArgumentNullException("settings");
    if (!_processModel) _processModel = std::make_unique<StaticProcess>();
    Reset();
}

void FloatKalmanFilter::Reset() {
    _value = _settings->InitialEstimate;
    _errorCovariance = _settings->InitialErrorCovariance;
}

float FloatKalmanFilter::Update(float measurement, float deltaTime) {
    const float prediction = _processModel->Predict(_value, deltaTime);
    // Uncertainty grows with the time step, so a measurement after a long gap counts for more.
    const float p = _errorCovariance + _settings->ProcessNoise * deltaTime;
    // With p = 1 and a measurement noise of 3 the gain is 0.25: a prediction of 10 and a
    // measurement of 14 give 11, and the covariance drops to 0.75.
    const float k = p / (p + _settings->MeasurementNoise);
    _errorCovariance = (1.0f - k) * p;
    _value = prediction + k * (measurement - prediction);
    return _value;
}

}  // namespace ambient
