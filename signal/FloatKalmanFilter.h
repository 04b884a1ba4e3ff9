#pragma once
#include <memory>

#include "engine/data/Reflect.h"
#include "signal/IKalmanFilterProcess.h"

namespace ambient {

// One-dimensional Kalman filter with a pluggable prediction model.
class FloatKalmanFilter {
public:
    struct Settings {
        float InitialEstimate = 0;
        float InitialErrorCovariance = 0;
        float ProcessNoise = 0;
        float MeasurementNoise = 0;
    };

    // The settings record stays shared with the caller (typically an alias into a larger tuning
    // record), so edits to it take effect at the next Update. A missing model means StaticProcess.
    // Throws ArgumentNullException "settings" for a missing record.
    FloatKalmanFilter(std::shared_ptr<const Settings> settings,
                      std::unique_ptr<IKalmanFilterProcess> processModel);

    float Update(float measurement, float deltaTime);
    // Back to the state a new filter starts in, keeping the settings and the model.
    void Reset();

    const Settings& FilterSettings() const { return *_settings; }
    float Value() const { return _value; }
    float ErrorCovariance() const { return _errorCovariance; }

private:
    std::shared_ptr<const Settings> _settings;
    std::unique_ptr<IKalmanFilterProcess> _processModel;
    float _errorCovariance;
    float _value;
};
// Registered as "FloatKalmanFilterSettings", so tuning records can hold one.
AMBIENT_DECLARE_TYPE(FloatKalmanFilter::Settings);

}  // namespace ambient
