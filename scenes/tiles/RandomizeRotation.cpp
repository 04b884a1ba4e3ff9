#include "scenes/tiles/RandomizeRotation.h"

#include <cstdlib>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RandomizeRotation, [](auto& t) { t.Field("z", &RandomizeRotation::z); });

void RandomizeRotation::Start() {
    if (z == 0) return;
    // Steps in a whole turn; a step larger than a turn leaves only k = 0, and a negative step turns
    // the other way by as many steps.
    const int steps = 360 / std::abs(z);
    const int k = steps > 0 ? Random::Range(0, steps) : 0;
    GetTransform().SetRotation(Quaternion::AngleAxis(static_cast<float>(z * k), Vector3(0.0f, 0.0f, 1.0f)));
}

}  // namespace ambient
