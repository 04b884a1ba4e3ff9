#include "scenes/tiles/TileRig.h"

#include "engine/core/FieldLimits.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TileRig, [](auto& t) {
    t.Field("turn", &TileRig::turn).Field("rotate", &TileRig::rotate).Field("apply", &TileRig::apply);
});

Quaternion TileRig::Pose(float rotate, float turn) {
    return Quaternion::AngleAxis(-rotate, Vector3(1.0f, 0.0f, 0.0f)) *
           Quaternion::AngleAxis(-turn, Vector3(0.0f, 0.0f, 1.0f));
}

void TileRig::Awake() {
    // The flaps smooth towards these angles: beyond the transform range (a package's 3e38) the step
    // overflowed to inf, a NaN pose, when the slide came round.
    constexpr float MAX = static_cast<float>(Transform::MAX_EULER_DEGREES);
    rotate = LimitMagnitude("TileRig", "rotate", rotate, MAX);
    turn = LimitMagnitude("TileRig", "turn", turn, MAX);
}

void TileRig::OnValidate() {
    if (apply) GetTransform().SetLocalRotation(Pose(rotate, turn));
}

}  // namespace ambient
