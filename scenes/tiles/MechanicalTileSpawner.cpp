/*
 * Builds a grid of prefab copies under a container child, then removes the spawner's rotation from
 * them. Start first places the copies in the container's local space, so the spawner's rotation
 * shapes where they land. It then detaches them, straightens the spawner and the container, and
 * attaches them again with their world positions kept.
 */
#include "scenes/tiles/MechanicalTileSpawner.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(MechanicalTileSpawner, [](auto& t) {
    using S = MechanicalTileSpawner;
    t.Field("prefab", &S::prefab)
        .Field("xOffsetSize", &S::xOffsetSize)
        .Field("yOffsetSize", &S::yOffsetSize)
        .Field("xCount", &S::xCount)
        .Field("yCount", &S::yCount);
});

void MechanicalTileSpawner::Start() {
    const SceneObject* original = prefab.Get();
    if (!original) {
        Log::Error("MechanicalTileSpawner: prefab is not assigned; no tiles.");
        return;
    }
    Runtime& rt = GetRuntime();
    Transform& self = GetTransform();
    // An earlier container is removed first, so that a second build does not stack a second wall
    // on the first.
    if (Transform* old = self.Find(CONTAINER)) rt.DestroyImmediate(&old->GetSceneObject());
    SceneObject* container = rt.CreateObject(CONTAINER, &GetSceneObject());
    Transform& box = container->GetTransform();
    box.SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    box.SetLocalRotation(Quaternion::Identity());

    const int columns = LimitCount("MechanicalTileSpawner", "xCount", xCount, 0, MAX_PER_SIDE);
    const int rows = LimitCount("MechanicalTileSpawner", "yCount", yCount, 0, MAX_PER_SIDE);
    // The list is needed because detached copies can no longer be reached through the container.
    std::vector<Transform*> copies;
    copies.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            SceneObject* copy = rt.Instantiate(*original, container);
            // The grid grows from the container's origin and is not centred on it: with
            // xOffsetSize 2, column 3 stands at x = 6.
            copy->GetTransform().SetLocalPosition(
                Vector3(xOffsetSize * static_cast<float>(i), yOffsetSize * static_cast<float>(j), 0.0f));
            copies.push_back(&copy->GetTransform());
        }
    // Out and back in with world positions kept, so the spawner's rotation does not tilt the copies.
    for (Transform* c : copies) c->SetParent(nullptr, true);
    // This has to wait until every copy is detached, or they would swing round with the spawner.
    // The spawner stays unrotated afterwards.
    self.SetLocalRotation(Quaternion::Identity());
    box.SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    box.SetLocalRotation(Quaternion::Identity());
    for (Transform* c : copies) {
        c->SetParent(&box, true);
        // Keeping the world pose on attaching also keeps the old tilt, so the rotation is cleared
        // last; this overrides the prefab's own rotation too.
        c->SetLocalRotation(Quaternion::Identity());
    }
}

}  // namespace ambient
