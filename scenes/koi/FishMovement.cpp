/*
 * Turns the attraction and repulsion fields around a fish into filtered levels, a swimming speed
 * and a look direction. Initialize must come before the first update, which does nothing until the
 * filters exist. Position and velocity change in ApplyForce, and Update samples the fields at that
 * position and copies it to the root object. The filters borrow predictors that live in the fish.
 */
#include "scenes/koi/FishMovement.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/RadarFieldAccumulator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FishMovement, [](auto& t) {
    t.Field("_root", &FishMovement::_root).Field("_settings", &FishMovement::_settings);
});

namespace {

// The filter owns its process model, but the fish's predictors outlive every filter built on them.
class PredictorRef final : public IKalmanFilterProcess {
public:
    explicit PredictorRef(LinearProcess& process) : _process(process) {}
    float Predict(float currentValue, float deltaTime) override {
        return _process.Predict(currentValue, deltaTime);
    }

private:
    LinearProcess& _process;
};

// A filter already built on these settings is reset rather than rebuilt, so that a fish arriving
// allocates nothing.
void Refresh(std::unique_ptr<FloatKalmanFilter>& filter, const std::shared_ptr<FishMovementSettings>& owner,
             const FloatKalmanFilter::Settings& settings, LinearProcess& predictor) {
    // Compares addresses, not values: the same settings object means the filter can be reused. A
    // rebuilt filter gets a pointer to one member that shares ownership of the whole settings
    // object, so the member stays alive as long as the filter does.
    if (filter && &filter->FilterSettings() == &settings)
        filter->Reset();
    else
        filter = std::make_unique<FloatKalmanFilter>(
            std::shared_ptr<const FloatKalmanFilter::Settings>(owner, &settings),
            std::make_unique<PredictorRef>(predictor));
}

Vector3 Flat(Vector2 v) {
    return Vector3(v.x, v.y, 0.0f);
}

}  // namespace

void FishMovement::Initialize(RadarFieldAccumulator* attractField, RadarFieldAccumulator* repelField) {
    _attractField = attractField;
    _repelField = repelField;
    if (!_settings) _settings = std::make_shared<FishMovementSettings>();
    // A fish that comes back starts afresh.
    Refresh(_attractionKalmanFilter, _settings, _settings->AttractionKalmanFilter, _attractPredictor);
    Refresh(_repulsionKalmanFilter, _settings, _settings->RepulsionKalmanFilter, _repelPredictor);
    // Old samples would otherwise leak into the attraction change of a reused fish.
    _projectedAttractRollingAverage.Clear();
    _projectedAttractRollingAverage.WindowSize = _settings->DeltaAttractionRollingAverageWindow;
}

void FishMovement::Start() {
    const Transform& t = _root ? _root->GetTransform() : GetTransform();
    const Vector3 p = t.Position();
    // Takes over the placed position, which from here on is tracked in this field and written back
    // to the root.
    _position = Vector2(p.x, p.y);
    const float wander = _settings ? _settings->WanderSpeed : 0.0f;
    _minimumSpeed = _maximumSpeed = wander;
}

float FishMovement::MixSpeed(const FishMovementSettings& s, float attraction, float repulsion) {
    // The three weights add up to 1: attraction 0.75 and repulsion 0.25 give 0.25 flee, 0.25
    // wander and 0.5 attracted speed. When repulsion exceeds attraction, the attracted share is 0.
    const float gate = Mathf::Clamp01(attraction - repulsion);
    return repulsion * s.RepulsionSpeed + (1.0f - gate - repulsion) * s.WanderSpeed +
           gate * s.AttractionToSpeed.Remap(attraction);
}

void FishMovement::Update() {
    if (!IsInitialized() || !_settings) return;
    const FishMovementSettings& s = *_settings;
    const float dt = Time::DeltaTime();
    const RadarFieldAccumulator* attractField = _attractField.Get();
    const RadarFieldAccumulator* repelField = _repelField.Get();

    // A missing field counts as a sample of 0, which still passes through the response curve.
    const float attractRaw =
        s.AttractionResponseCurve.Evaluate(attractField ? attractField->SampleValue(_position) : 0.0f);
    const float repelRaw =
        s.RepulsionResponseCurve.Evaluate(repelField ? repelField->SampleValue(_position) : 0.0f);
    const Vector2 gradient = attractField ? attractField->SampleGradient(_position) : Vector2(0.0f, 0.0f);

    // Copied every frame, before the filter calls its predictor, so that edited settings take
    // effect while running.
    _attractPredictor.AttackTime = s.AttractionAttackTime;
    _attractPredictor.DecayTime = s.AttractionDecayTime;
    _attraction = _attractionKalmanFilter->Update(attractRaw, dt);
    _repelPredictor.AttackTime = s.RepulsionAttackTime;
    _repelPredictor.DecayTime = s.RepulsionDecayTime;
    _repulsion = _repulsionKalmanFilter->Update(repelRaw, dt);

    _projectedAttractRollingAverage.WindowSize = s.DeltaAttractionRollingAverageWindow;
    // Looks ahead along the slope: a raw level of 0.4, a gradient of length 0.5 and a factor of
    // 0.2 give 0.5. The averaged result minus the filtered level is the attraction change.
    const float projected = attractRaw + s.DeltaAttractionGradientFactor * gradient.Magnitude();
    _attractionDelta = _projectedAttractRollingAverage.AddValue(projected, dt) - _attraction;

    // Equal limits leave the boid a single preferred speed.
    _minimumSpeed = _maximumSpeed = MixSpeed(s, _attraction, _repulsion);

    if (SceneObject* root = _root.Get())
        root->GetTransform().SetPosition(Vector3(_position.x, _position.y, 0.0f));
    UpdateLookDirection(gradient, dt);
}

void FishMovement::UpdateLookDirection(Vector2 gradient, float dt) {
    const FishMovementSettings& s = *_settings;
    const float v = _velocity.Magnitude();
    const float drift = s.VelocityToDrift.Remap(v);
    const float turn = s.VelocityToTurnSpeed.Remap(v);
    const float align = s.AttractionToGradientAlignment.Remap(Mathf::Clamp01(_attraction - _repulsion));
    const Vector3 look = Flat(_lookForward);
    // A drift of 0 looks where the fish swims, 1 keeps the present look direction.
    const Vector3 a = Vector3::Slerp(Flat(_velocity).Normalized(), look, drift);
    // Attraction left after repulsion then pulls the look towards the rising field.
    const Vector3 b = Vector3::Slerp(a, Flat(gradient).Normalized(), align);
    // The turn speed is in degrees per second and becomes radians here: 90 over a step of 0.02
    // allows 1.8 degrees.
    const Vector3 c = Vector3::RotateTowards(look, b, turn * Mathf::PI / 180.0f * dt, 0.0f);
    const Vector3 n = c.Normalized();
    _lookForward = Vector2(n.x, n.y);
}

void FishMovement::ApplyForce(const Vector2& force, float deltaTime) {
    _acceleration = force;
    // Must precede the velocity update, or the force would count twice. With velocity 1, force 2
    // and a step of 0.5, the position moves by 1 and the velocity becomes 2.
    _position = _position + (_velocity + force * deltaTime) * deltaTime;
    _velocity = _velocity + force * deltaTime;
}

}  // namespace ambient
