/*
 * Passes a disturbance on to a flower's landing spots and its animator, then ignores further ones
 * until a timer that Update counts down has run out.
 */
#include "scenes/butterflies/FlowerDisturbable.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/butterflies/FlowerAnimator.h"
#include "scenes/butterflies/LandingSpot.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FlowerDisturbable, [](auto& t) {
    using F = FlowerDisturbable;
    t.Field("_animator", &F::_animator)
        .Field("_disturbCooldown", &F::_disturbCooldown)
        .Field("_cooldownTimer", &F::_cooldownTimer);
});

void FlowerDisturbable::Awake() {
    std::vector<LandingSpot*> spots;
    GetSceneObject().GetComponentsInChildren(spots, true);
    // Kept as handles, so a spot destroyed later is skipped in Disturb.
    _landingSpots.assign(spots.begin(), spots.end());
}

Vector3 FlowerDisturbable::Position() const {
    return GetTransform().Position();
}

void FlowerDisturbable::Disturb(float lateral) {
    if (_cooldownTimer > 0.0f) return;
    // A cool-down of 0 lets every call through.
    _cooldownTimer = _disturbCooldown;
    for (const Handle<LandingSpot>& handle : _landingSpots)
        if (LandingSpot* spot = handle.Get()) spot->Disturb(lateral);
    if (FlowerAnimator* animator = _animator.Get()) animator->Impulse();
}

void FlowerDisturbable::Update() {
    // The last step may take the timer slightly below 0, which is why readiness is tested as at or
    // below 0.
    if (_cooldownTimer > 0.0f) _cooldownTimer -= Time::DeltaTime();
}

}  // namespace ambient
