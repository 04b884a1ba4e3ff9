/*
 * The first instance to wake takes the static slot and makes its object persistent; a later one
 * finds the slot taken and gives way.
 */
#include "host/Indestructable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(Indestructable, [](auto&) {});

StaticSlot<Indestructable> Indestructable::instance;

void Indestructable::Awake() {
    if (instance && instance.Get() != this) {
        GetRuntime().Destroy(&GetSceneObject());
        // Returns before the assignment, so the slot keeps pointing at the survivor.
        return;
    }
    instance = this;
    GetRuntime().DontDestroyOnLoad(&GetSceneObject());
}

}  // namespace ambient
