#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Tells its object's animator whether the presence in front of it is within reach ("Focused",
// inverted with `inverseFocus`) and whether anyone is present at all ("Presence"); an animator
// without one of the parameters is left without it.
class AnimationFlagPerPresence : public Component {
public:
    bool inverseFocus = false;

    void Update() override;

    AMBIENT_REFLECT(AnimationFlagPerPresence);
};

}  // namespace ambient
