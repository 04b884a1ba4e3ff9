#pragma once
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Scatters `quantity` copies of `prefab` over `region` (from the object's origin) once, from its own
// seed, each randomly turned and scaled. With `avoidCollision` a place whose sphere touches a
// collider is tried again, five times at most; an item that finds no free place is left out.
class SpawnDistributed : public Component {
public:
    static constexpr int TRIES = 5;
    // More copies than this is a typing error that would hang the first frame; cut with a warning.
    static constexpr int MAX_QUANTITY = 1024;

    Vector2 region{1.0f, 1.0f};
    Handle<SceneObject> prefab;
    int quantity = 0;
    int seed = 0;
    float collisionSphereSize = 1.0f;
    bool avoidCollision = false;
    float sizeMin = 0.6f;
    float sizeMax = 1.5f;

    void Start() override;

    AMBIENT_REFLECT(SpawnDistributed);
};

}  // namespace ambient
