#pragma once
#include "boids/IBoidForce.h"
#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Draws boids in (negative _radialPower) and sets them circling (_perpendicularPower) around the
// component's own position, within _radius.
class RadialAttractForce : public Component, public IBoidForce {
public:
    bool ShouldApply(const IBoid& boid) override;
    Vector2 CalculateForce(const IBoid& boid) override;

    AMBIENT_REFLECT(RadialAttractForce);

protected:
    Vector2 Anchor() const;

    float _radius = 0;
    Curve _distanceCurve;
    float _radialPower = 0;
    float _perpendicularPower = 0;
};

}  // namespace ambient
