#pragma once
#include <limits>

#include "boids/IBoidForce.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataAccessor.h"

namespace ambient {

// Reacts to every radar cell that shows movement: each strong enough cell within SearchRadius pulls
// the boid towards it (pushes, with a negative Power), fading with distance.
class RadarRepelBoidForce : public Component, public IBoidForce {
public:
    DataArray dataArray = DataArray::VelocityCorrected;
    float Power = 1;
    float SearchRadius = 1;
    float MaximumVelocityValue = 32;
    float Cutoff = 0.5f;

    // For display beside the other radar forces.
    Vector2 Position() const { return Vector2(0, 0); }
    float Radius() const { return std::numeric_limits<float>::infinity(); }

    // Every boid at a finite position: one that is not would turn the sum into NaN.
    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

    AMBIENT_REFLECT(RadarRepelBoidForce);
};

}  // namespace ambient
