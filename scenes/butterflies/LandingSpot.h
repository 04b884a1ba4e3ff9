#pragma once
#include "engine/core/Quaternion.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/butterflies/IDisturbable.h"

namespace ambient {

// A pose on a flower where one butterfly can sit. A disturbance marks it for a while, which keeps
// butterflies from choosing it and sends a resting one off.
class LandingSpot : public Component, public IDisturbable {
public:
    bool IsOccupied() const { return _isOccupied; }
    void Occupy() { _isOccupied = true; }
    void Vacate() { _isOccupied = false; }
    float DisturbLateral() const { return _disturbLateral; }
    bool IsDisturbed() const { return _disturbTimer > 0.0f; }
    Quaternion Rotation() const;

    bool CanDisturb() const override { return true; }
    Vector3 Position() const override;
    void Disturb(float lateral) override;

    void Update() override;

    AMBIENT_REFLECT(LandingSpot);

private:
    float _disturbDuration = 0.0f;
    float _disturbTimer = 0.0f;
    bool _isOccupied = false;
    float _disturbLateral = 0.0f;
};

}  // namespace ambient
