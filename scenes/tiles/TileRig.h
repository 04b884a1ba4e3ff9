#pragma once
#include "engine/core/Quaternion.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// An authored pose of one tile in a slide: its turn and tip angles, used while `apply` is set.
class TileRig : public Component {
public:
    float turn = 0.0f;
    float rotate = 0.0f;
    bool apply = false;

    // The flap's pose for a tip angle and a turn angle (degrees): tipped about the horizontal axis,
    // then turned about its own axis facing the viewer.
    static Quaternion Pose(float rotate, float turn);

    // Angles beyond the transform range are cut with a warning naming the field.
    void Awake() override;
    // Tuning it shows the pose on its own node, so the author sees what the tile will take.
    void OnValidate() override;
};

AMBIENT_DECLARE_TYPE(TileRig);

}  // namespace ambient
