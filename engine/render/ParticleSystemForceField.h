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

    // The acceleration on a particle at `worldPosition` with `velocity`: zero outside the range and
    // at the centre itself.
    Vector3 Acceleration(const Vector3& centre, const Vector3& worldPosition, const Vector3& velocity) const;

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
