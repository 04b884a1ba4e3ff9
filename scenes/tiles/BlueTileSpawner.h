#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/tiles/TileControllerBase.h"

namespace ambient {

// Lays out the blue wall once before the first frame: enough tiles to cover 1920 × 1080 from the
// offset, row-major with row 0 at the bottom, angles alternating by column and row.
class BlueTileSpawner : public Component {
public:
    static constexpr std::array<float, 4> ROTATIONS{90.0f, -90.0f, 90.0f, -90.0f};

    static constexpr int64_t MAX_TILES_ACROSS = 1920;
    int width = 192;
    int height = 180;
    int OffsetX = -90;
    int OffsetY = 0;
    Handle<SceneObject> tilePrefab;
    std::vector<Handle<TileControllerBase>> Tiles;

    void Start() override;
};

AMBIENT_DECLARE_TYPE(BlueTileSpawner);

}  // namespace ambient
