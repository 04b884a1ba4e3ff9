#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "radar/motion/TrackCenter.h"

namespace ambient {

// Keeps a particle affector (a force field on the same object) near the first bubble, at a depth
// set by how far the viewer stands.
class AffectorMover : public Component {
public:
    AMBIENT_REFLECT(AffectorMover);

    Handle<TrackCenter> trackCenter;
    Handle<SceneObject> ball;

    static constexpr const char* BALL_NAME = "Bubble 0(Clone)";

    void Update() override;
};

}  // namespace ambient
