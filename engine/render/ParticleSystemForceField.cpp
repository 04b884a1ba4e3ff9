/*
 * Turns a field's settings into a velocity change for one particle and one step, and keeps a list
 * of the enabled fields. OnEnable and OnDisable add and remove this component as a raw pointer,
 * and EnabledFields hands out that list by reference.
 */
#include "engine/render/ParticleSystemForceField.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldLimits.h"
#include "engine/render/EnabledList.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

namespace {
using Registry = EnabledList<ParticleSystemForceField>;
}  // namespace

Vector3 ParticleSystemForceField::VelocityChange(const Vector3& centre, const Vector3& worldPosition,
                                                 const Vector3& velocity, float dt) const {
    const Vector3 d = centre - worldPosition;
    const float distance = d.Magnitude();
    // Written as a negated test so that a NaN distance also gives no change.
    if (!(distance <= _endRange)) return Vector3(0, 0, 0);
    // With drag 2 and dt 0.1 this removes a fifth of the velocity.
    Vector3 change = velocity * -std::min(_drag * dt, 1.0f);
    // Exactly at the centre there is no direction to pull in.
    if (distance > 1e-6f) change += d * (_gravity * dt / distance);
    return change;
}

void ParticleSystemForceField::Awake() {
    constexpr float MAX = 1.0e6f;
    const std::string& owner = GetSceneObject().Name();
    _gravity = LimitMagnitude(owner, "ParticleSystemForceField._gravity", _gravity, MAX);
    _drag = LimitRange(owner, "ParticleSystemForceField._drag", _drag, 0.0f, MAX);
}

void ParticleSystemForceField::OnEnable() {
    Registry::Of(*this).Add(this);
}
void ParticleSystemForceField::OnDisable() {
    Registry::Of(*this).Remove(this);
}

const std::vector<ParticleSystemForceField*>& ParticleSystemForceField::EnabledFields() {
    return Registry::Current().Items();
}

}  // namespace ambient
