#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Turns its object once, before the first frame, by a random whole number of `z`-degree steps about
// the axis facing the viewer; `z` = 0 leaves it as it is.
class RandomizeRotation : public Component {
public:
    int z = 0;

    void Start() override;

    AMBIENT_REFLECT(RandomizeRotation);
};

}  // namespace ambient
