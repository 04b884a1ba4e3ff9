#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/koi/IDragonfly.h"

namespace ambient {

// Darting flight: always forward along its up direction, steering by turning towards a point near
// the target that is redrawn now and then, so it overshoots and circles in to land.
class DragonflyErraticMovement : public Component, public IDragonfly {
public:
    DragonflyErraticMovement() = default;
    float MinimumSpeed = 0.0f;
    float MaximumSpeed = 5.0f;
    float MaximumDistance = 10.0f;
    float Acceleration = 1.0f;
    float StopDistance = 0.5f;
    float RotateSpeed = 90.0f;
    float RedirectMinInterval = 0.5f;
    float RedirectMaxInterval = 1.5f;
    float RedirectAmount = 15.0f;

    SceneObject& DragonflyObject() const override { return GetSceneObject(); }
    Transform& DragonflyTransform() const override { return GetTransform(); }
    Vector2 Target() const override { return _target; }
    Event<IDragonfly*>& OnFly() override { return _onFly; }
    Event<IDragonfly*>& OnStop() override { return _onStop; }
    void SetTarget(Vector2 target) override;
    bool IsFlying() const { return _flying; }
    float Speed() const { return _speed; }

    void Update() override;

    AMBIENT_REFLECT(DragonflyErraticMovement);

private:
    Vector2 _target{0.0f, 0.0f};
    Event<IDragonfly*> _onFly;
    Event<IDragonfly*> _onStop;
    bool _flying = false;
    float _speed = 0.0f;
    Vector2 _currentTarget{0.0f, 0.0f};
    float _redirectTimer = 0.0f;
};

}  // namespace ambient
