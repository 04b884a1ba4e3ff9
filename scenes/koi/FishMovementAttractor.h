#pragma once
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Follows another object freely, turning and accelerating within limits.
class FishMovementAttractor : public Component {
public:
    Vector3 Velocity{0.0f, 0.0f, 0.0f};

    void Update() override;
    void OnValidate() override;

    AMBIENT_REFLECT(FishMovementAttractor);

private:
    Handle<SceneObject> _attractor;
    float _movementSpeed = 0.25f;
    float _acceleration = 4.0f;
    float _rotationSpeed = 90.0f;
};

}  // namespace ambient
