#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Follows another scene object in x and y (and z unless locked), closing the gap at a rate
// proportional to it.
class TrackTransform : public Component {
public:
    Handle<SceneObject> target;
    bool lockZ = true;
    float speed = 1.0f;

    void Start() override;
    void Update() override;
};

AMBIENT_DECLARE_TYPE(TrackTransform);

}  // namespace ambient
