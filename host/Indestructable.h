#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticSlot.h"

namespace ambient {

// Keeps its object alive across scene changes; a second one destroys its own object.
class Indestructable : public Component {
public:
    static StaticSlot<Indestructable> instance;

    void Awake() override;
};
AMBIENT_DECLARE_TYPE(Indestructable);

}  // namespace ambient
