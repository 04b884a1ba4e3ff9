#pragma once
#include <memory>

#include "boids/IBoidForce.h"
#include "engine/scene/Object.h"
#include "scenes/koi/FishMovementSettings.h"

namespace ambient {

class RadarFieldAccumulator;

// Pulls koi up the attraction gradient and pushes them down the repulsion gradient, each as strong as
// the fish's own filtered response allows.
class AttractRepelBoidForce final : public IBoidForce {
public:
    AttractRepelBoidForce(std::shared_ptr<FishMovementSettings> settings, RadarFieldAccumulator* attractField,
                          RadarFieldAccumulator* repelField);

    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

private:
    std::shared_ptr<FishMovementSettings> _settings;
    Handle<RadarFieldAccumulator> _attractField;
    Handle<RadarFieldAccumulator> _repelField;
};

}  // namespace ambient
