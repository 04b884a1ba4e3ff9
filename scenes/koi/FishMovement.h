#pragma once
#include <memory>

#include "boids/IBoid.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/FishMovementSettings.h"
#include "scenes/koi/LinearProcess.h"
#include "scenes/koi/RollingAverage.h"
#include "signal/FloatKalmanFilter.h"

namespace ambient {

class RadarFieldAccumulator;

// One koi as a boid: every frame it samples the attraction and repulsion fields at its position,
// filters what it sees, and sets its preferred speed and the direction its head points.
class FishMovement : public Component, public IBoid {
public:
    FishMovement() = default;
    // Called by the director right after a spawn, before registration; builds fresh filters.
    void Initialize(RadarFieldAccumulator* attractField, RadarFieldAccumulator* repelField);

    float MinimumSpeed() const override { return _minimumSpeed; }
    float MaximumSpeed() const override { return _maximumSpeed; }
    Vector2 Position() const override { return _position; }
    Vector2 Velocity() const override { return _velocity; }
    void ApplyForce(const Vector2& force, float deltaTime) override;

    Vector2 Acceleration() const { return _acceleration; }
    float Attraction() const { return _attraction; }
    float Repulsion() const { return _repulsion; }
    float AttractionDelta() const { return _attractionDelta; }
    Vector2 LookForward() const { return _lookForward; }
    bool IsInitialized() const { return _attractionKalmanFilter != nullptr; }

    const std::shared_ptr<FishMovementSettings>& Settings() const { return _settings; }
    void SetSettings(std::shared_ptr<FishMovementSettings> settings) { _settings = std::move(settings); }
    // For scenes built in code and for tests; the scene file sets these through the registry.
    void SetRoot(SceneObject* root) { _root = root; }
    void SetPosition(Vector2 p) { _position = p; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void SetLookForward(Vector2 look) { _lookForward = look; }

    void Start() override;
    void Update() override;

    // The swimming speed from filtered attraction and repulsion: repulsion weights the flee speed,
    // the attraction left over after repulsion weights the attracted speed, the rest wanders.
    static float MixSpeed(const FishMovementSettings& settings, float attraction, float repulsion);

    AMBIENT_REFLECT(FishMovement);

private:
    void UpdateLookDirection(Vector2 gradient, float deltaTime);

    Handle<SceneObject> _root;
    std::shared_ptr<FishMovementSettings> _settings;
    Handle<RadarFieldAccumulator> _attractField;
    Handle<RadarFieldAccumulator> _repelField;
    std::unique_ptr<FloatKalmanFilter> _attractionKalmanFilter;
    std::unique_ptr<FloatKalmanFilter> _repulsionKalmanFilter;
    LinearProcess _attractPredictor;
    LinearProcess _repelPredictor;
    RollingAverage _projectedAttractRollingAverage;

    float _minimumSpeed = 0.0f;
    float _maximumSpeed = 0.0f;
    Vector2 _position{0.0f, 0.0f};
    Vector2 _velocity{0.0f, 0.0f};
    Vector2 _acceleration{0.0f, 0.0f};
    float _attraction = 0.0f;
    float _repulsion = 0.0f;
    float _attractionDelta = 0.0f;
    Vector2 _lookForward{0.0f, -1.0f};
};

}  // namespace ambient
