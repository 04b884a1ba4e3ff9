#pragma once
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"

namespace ambient {

class SceneObject;
class Transform;

// The movement of one dragonfly, whichever way it flies.
class IDragonfly {
public:
    virtual ~IDragonfly() = default;
    virtual SceneObject& DragonflyObject() const = 0;
    virtual Transform& DragonflyTransform() const = 0;
    virtual Vector2 Target() const = 0;
    virtual Event<IDragonfly*>& OnFly() = 0;
    virtual Event<IDragonfly*>& OnStop() = 0;
    virtual void SetTarget(Vector2 target) = 0;
};

}  // namespace ambient
