/*
 * Computes the steering force that two radar fields exert on a fish. ShouldApply admits
 * FishMovement boids only, because the force needs their filtered attraction and repulsion.
 * CalculateForce then sums a pull along one field's gradient and a push against the other's, and a
 * field that is gone adds nothing.
 */
#include "scenes/koi/AttractRepelBoidForce.h"

#include "engine/core/Mathf.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/RadarFieldAccumulator.h"

namespace ambient {

AttractRepelBoidForce::AttractRepelBoidForce(std::shared_ptr<FishMovementSettings> settings,
                                             RadarFieldAccumulator* attractField,
                                             RadarFieldAccumulator* repelField)
    : _settings(std::move(settings)), _attractField(attractField), _repelField(repelField) {}

bool AttractRepelBoidForce::ShouldApply(const IBoid& boid) {
    return dynamic_cast<const FishMovement*>(&boid) != nullptr;
}

Vector2 AttractRepelBoidForce::CalculateForce(const IBoid& boid) {
    const auto* fish = dynamic_cast<const FishMovement*>(&boid);
    if (!fish || !_settings) return Vector2(0.0f, 0.0f);
    const FishMovementSettings& s = *_settings;
    Vector2 force(0.0f, 0.0f);
    if (const RadarFieldAccumulator* attract = _attractField.Get()) {
        const float response = s.AttractionResponseCurve.Evaluate(attract->SampleValue(fish->Position()));
        // The gradient gives direction only; strength comes from the other factors. Repulsion is
        // subtracted first, so 0.7 against 0.2 leaves 0.5, and a fish at least as repelled as
        // attracted feels no pull.
        force += attract->SampleGradient(fish->Position()).Normalized() *
                 s.AttractionToSpeed.Remap(response) *
                 Mathf::Clamp01(fish->Attraction() - fish->Repulsion()) *
                 s.DeltaAttractionToPower.Remap(fish->AttractionDelta());
    }
    if (const RadarFieldAccumulator* repel = _repelField.Get())
        force += -repel->SampleGradient(fish->Position()).Normalized() * s.RepulsionSpeed *
                 fish->Repulsion() * s.RepelPower;
    return force;
}

}  // namespace ambient
