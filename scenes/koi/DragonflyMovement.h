/*
 * Declares a target-seeking flight component whose public fields tune it and whose state is
 * reached through the IDragonfly interface. A caller sets a target, and the next update decides
 * whether that starts, continues or ends a flight.
 */
#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/koi/IDragonfly.h"

namespace ambient {

// Smooth homing: the heading bends towards the target every frame and the dragonfly stops two
// frames short of it.
class DragonflyMovement : public Component, public IDragonfly {
public:
    DragonflyMovement() = default;
    float MinimumSpeed = 0.0f;
    float MaximumSpeed = 5.0f;
    float MaximumDistance = 10.0f;
    // Weight per second of the target direction against the unit heading: 1 over a step of 0.02
    // adds 0.02 of it.
    float Force = 1.0f;

    SceneObject& DragonflyObject() const override { return GetSceneObject(); }
    Transform& DragonflyTransform() const override { return GetTransform(); }
    Vector2 Target() const override { return _target; }
    Event<IDragonfly*>& OnFly() override { return _onFly; }
    Event<IDragonfly*>& OnStop() override { return _onStop; }
    void SetTarget(Vector2 target) override { _target = target; }
    bool IsFlying() const { return _flying; }

    void Update() override;

    AMBIENT_REFLECT(DragonflyMovement);

private:
    Vector2 _target{0.0f, 0.0f};
    Event<IDragonfly*> _onFly;
    Event<IDragonfly*> _onStop;
    Vector2 _velocity{0.0f, 0.0f};
    bool _flying = false;
};

}  // namespace ambient
