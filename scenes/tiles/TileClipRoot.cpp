/*
 * Registers the clip area's fields and finds the root that governs a given transform by climbing
 * its parents.
 */
#include "scenes/tiles/TileClipRoot.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TileClipRoot, [](auto& t) {
    t.Field("localMin", &TileClipRoot::localMin)
        .Field("localMax", &TileClipRoot::localMax)
        .Field("shadowMargin", &TileClipRoot::shadowMargin)
        .Field("SubRoot", &TileClipRoot::SubRoot);
});

TileClipRoot* TileClipRoot::Above(const Transform& from) {
    // The walk starts at the object itself, so a caller that wants the next root further out must
    // pass that object's parent.
    for (const Transform* t = &from; t; t = t->Parent())
        if (auto* root = t->GetSceneObject().GetComponent<TileClipRoot>()) return root;
    return nullptr;
}

}  // namespace ambient
