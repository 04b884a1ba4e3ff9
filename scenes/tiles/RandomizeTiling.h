#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Shifts its material's main texture sideways by a random amount once, so copies of one pattern
// do not line up.
class RandomizeTiling : public Component {
public:
    void Start() override;

    AMBIENT_REFLECT(RandomizeTiling);
};

}  // namespace ambient
