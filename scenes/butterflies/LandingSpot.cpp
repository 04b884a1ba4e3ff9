/*
 * Runs a countdown on a landing spot: Disturb starts it, Update drains it by frame time, and the
 * spot counts as disturbed while it is above zero.
 */
#include "scenes/butterflies/LandingSpot.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(LandingSpot, [](auto& t) {
    using L = LandingSpot;
    t.Field("_disturbDuration", &L::_disturbDuration).Field("_disturbTimer", &L::_disturbTimer);
});

Vector3 LandingSpot::Position() const {
    return GetTransform().Position();
}

Quaternion LandingSpot::Rotation() const {
    return GetTransform().Rotation();
}

void LandingSpot::Disturb(float lateral) {
    _disturbLateral = lateral;
    // Set afresh, not added to: with a duration of 2 and 1.5 left, a second disturbance gives 2
    // again.
    _disturbTimer = _disturbDuration;
}

void LandingSpot::Update() {
    if (_disturbTimer > 0.0f) _disturbTimer -= Time::DeltaTime();
}

}  // namespace ambient
