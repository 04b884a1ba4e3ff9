#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/tiles/TileControllerBase.h"

namespace ambient {

// Lays out a rainbow wall once before the first frame: as many whole tiles as fit in 1920 × 1080,
// row-major from the bottom row, each given the next content template in turn.
class RainbowTileSpawner : public Component {
public:
    // Tiles a side at most (the wall has 10 x 6): a package's tile of a pixel asked for some two
    // million copies, and even 128 x 128 took seconds a frame.
    static constexpr int MAX_PER_SIDE = 32;

    int width = 192;
    int height = 180;
    std::vector<Handle<SceneObject>> shapesPrefab;
    Handle<SceneObject> tilePrefab;
    std::vector<Handle<TileControllerBase>> Tiles;

    void Start() override;

    AMBIENT_REFLECT(RainbowTileSpawner);
};

}  // namespace ambient
