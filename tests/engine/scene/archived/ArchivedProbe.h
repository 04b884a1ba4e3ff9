#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A component that lives in a static library and that no code names: scene files create such
// components by name only, so the link must keep it on its registration line alone.
class ArchivedProbe : public Component {
public:
    float probeValue = 0.5f;
    AMBIENT_REFLECT(ArchivedProbe);
};

}  // namespace ambient
