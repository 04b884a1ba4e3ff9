/*
 * Replaces this object's children with randomly placed copies of a prefab at start. Old children
 * go first, then the random generator is seeded, and each item draws places until one is accepted
 * or its tries run out. All draws come from the one seeded sequence, so their order is part of the
 * layout.
 */
#include "scenes/tiles/SpawnDistributed.h"

#include <vector>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(SpawnDistributed, [](auto& t) {
    using S = SpawnDistributed;
    t.Field("region", &S::region)
        .Field("prefab", &S::prefab)
        .Field("quantity", &S::quantity)
        .Field("seed", &S::seed)
        .Field("collisionSphereSize", &S::collisionSphereSize)
        .Field("avoidCollision", &S::avoidCollision)
        .Field("sizeMin", &S::sizeMin)
        .Field("sizeMax", &S::sizeMax);
});

void SpawnDistributed::Start() {
    Runtime& rt = GetRuntime();
    // Now, not at the end of the frame: the old copies' colliders must not block the new ones.
    const std::vector<Transform*> children = GetTransform().Children();
    // Walks a copy of the child list, since destroying a child changes the list itself. This
    // happens even when no prefab is assigned.
    for (Transform* child : children) rt.DestroyImmediate(&child->GetSceneObject());
    const SceneObject* original = prefab.Get();
    if (!original) {
        if (quantity > 0) Log::Warning("SpawnDistributed on " + Name() + ": prefab is not assigned.");
        return;
    }
    Random::InitState(seed);
    PhysicsWorld& world = PhysicsWorld::Of(rt);
    const int count = LimitCount("SpawnDistributed", "quantity", quantity, 0, MAX_QUANTITY);
    for (int item = 0; item < count; ++item)
        for (int attempt = 0; attempt < TRIES; ++attempt) {
            // Drawn in two statements because C++ leaves the order of evaluating arguments open,
            // and the order decides which value becomes x.
            const float r1 = Random::Value();
            const float r2 = Random::Value();
            // A region of 4 x 2 with draws 0.25 and 0.5 gives the local point (1, 1).
            const Vector3 local(region.x * r1, region.y * r2, 0.0f);
            const Vector3 at = GetTransform().TransformPoint(local);
            // A rejected place has already used two draws, so it shifts the values of all later
            // items. The sphere has the set size, whatever scale the copy gets later.
            if (avoidCollision && world.CheckSphere(at, collisionSphereSize)) continue;
            SceneObject* copy = rt.Instantiate(*original, &GetSceneObject());
            // Posed before it is switched on, so its collider enters the world where it stands.
            copy->SetActive(false);
            Transform& t = copy->GetTransform();
            t.SetPosition(at);
            t.SetRotation(Random::Rotation());
            const float s = Random::Range(sizeMin, sizeMax);
            t.SetLocalScale(Vector3(s, s, s));
            copy->SetActive(true);
            // One copy per item: the remaining tries are dropped.
            break;
        }
}

}  // namespace ambient
