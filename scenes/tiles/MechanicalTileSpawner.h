#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Lays out the mechanical wall once before the first frame: `xCount` × `yCount` copies of the
// template in a fresh "container" child, `xOffsetSize` and `yOffsetSize` apart. The copies keep their
// world positions but none of the spawner's rotation.
class MechanicalTileSpawner : public Component {
public:
    static constexpr const char* CONTAINER = "container";
    // Tiles a side at most: a longer side is a typing error that would hang the first frame.
    static constexpr int MAX_PER_SIDE = 128;

    Handle<SceneObject> prefab;
    float xOffsetSize = 0.0f;
    float yOffsetSize = 0.0f;
    int xCount = 10;
    int yCount = 10;

    void Start() override;
};

AMBIENT_DECLARE_TYPE(MechanicalTileSpawner);

}  // namespace ambient
