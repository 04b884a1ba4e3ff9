#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A spherical field around its object that pulls the particles of every particle system inside its
// range toward its centre with a constant acceleration (`gravity`; negative pushes away) and slows
// them by `drag` per second, so that they settle into orbits instead of flying through. Particles
// in local-space systems feel it at their world positions.
class ParticleSystemForceField : public Component {
public:
    AMBIENT_REFLECT(ParticleSystemForceField);

    float Gravity() const { return _gravity; }
    void SetGravity(float acceleration) { _gravity = acceleration; }
    float EndRange() const { return _endRange; }
    void SetEndRange(float radius) { _endRange = radius; }
    float Drag() const { return _drag; }
    void SetDrag(float perSecond) { _drag = perSecond; }

    // What the field adds over `dt` seconds to the velocity of a particle at `worldPosition`: zero
    // outside the range; no pull at the centre itself. Drag at most stops the particle in a step
    // (beyond 1 / dt it overshot, and grew to inf in a few frames).
    Vector3 VelocityChange(const Vector3& centre, const Vector3& worldPosition, const Vector3& velocity,
                           float dt) const;

    // Holds a package's gravity within ±1e6 and its drag within 0 to 1e6, with a warning: beyond
    // them, or with a drag below 0 (a push that grows with speed), particles reached inf.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The current runtime's enabled fields.
    static const std::vector<ParticleSystemForceField*>& EnabledFields();

private:
    float _gravity = 0;
    float _endRange = 5;
    float _drag = 0;
};

}  // namespace ambient
