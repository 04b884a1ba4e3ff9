#include "engine/render/ParticleSystemForceField.h"

#include <cmath>

#include "engine/render/EnabledList.h"

namespace ambient {

namespace {
using Registry = EnabledList<ParticleSystemForceField>;
}  // namespace

Vector3 ParticleSystemForceField::Acceleration(const Vector3& centre, const Vector3& worldPosition,
                                               const Vector3& velocity) const {
    const Vector3 d = centre - worldPosition;
    const float distance = d.Magnitude();
    if (!(distance <= _endRange)) return Vector3(0, 0, 0);
    Vector3 a = velocity * -_drag;
    // Exactly at the centre there is no direction to pull in.
    if (distance > 1e-6f) a += d * (_gravity / distance);
    return a;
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
