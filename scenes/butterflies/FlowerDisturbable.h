#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/butterflies/IDisturbable.h"

namespace ambient {

class FlowerAnimator;
class LandingSpot;

// A flower as the director disturbs it: it shakes and marks its landing spots, then rests for a
// cool-down during which further disturbances are ignored.
class FlowerDisturbable : public Component, public IDisturbable {
public:
    bool CanDisturb() const override { return _cooldownTimer <= 0.0f; }
    Vector3 Position() const override;
    void Disturb(float lateral) override;

    size_t LandingSpotCount() const { return _landingSpots.size(); }

    void Awake() override;
    void Update() override;

    AMBIENT_REFLECT(FlowerDisturbable);

private:
    Handle<FlowerAnimator> _animator;
    float _disturbCooldown = 0.0f;
    float _cooldownTimer = 0.0f;
    std::vector<Handle<LandingSpot>> _landingSpots;
};

}  // namespace ambient
