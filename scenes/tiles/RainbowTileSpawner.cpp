/*
 * Fills the wall with copies of one tile prefab, placed cell by cell at start. The checks come
 * first and end the work with a logged error; then the cell size gives the number of columns and
 * rows. Each copy is placed under this object and, if it has a TileControllerBase, configured with
 * its row, column and content and kept in Tiles.
 */
#include "scenes/tiles/RainbowTileSpawner.h"

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RainbowTileSpawner, [](auto& t) {
    using S = RainbowTileSpawner;
    t.Field("width", &S::width)
        .Field("height", &S::height)
        .Field("shapesPrefab", &S::shapesPrefab)
        .Field("tilePrefab", &S::tilePrefab);
});

void RainbowTileSpawner::Start() {
    const SceneObject* prefab = tilePrefab.Get();
    if (!prefab) {
        Log::Error("RainbowTileSpawner: tilePrefab is not assigned.");
        return;
    }
    // Must stay ahead of the divisions below, which would otherwise divide by zero.
    if (width <= 0 || height <= 0) {
        Log::Error("RainbowTileSpawner: the tile size must be positive, not " + std::to_string(width) +
                   " x " + std::to_string(height) + ".");
        return;
    }
    if (shapesPrefab.empty())
        Log::Warning("RainbowTileSpawner: shapesPrefab is empty; the tiles have no content.");
    // Integer division drops a partial column: a width of 192 gives 10, a width of 400 gives 4
    // with 320 left uncovered, and a width above 1920 gives none.
    const int count =
        LimitCount("RainbowTileSpawner", "columns (1920 / width)", 1920 / width, 0, MAX_PER_SIDE);
    const int n = LimitCount("RainbowTileSpawner", "rows (1080 / height)", 1080 / height, 0, MAX_PER_SIDE);
    Tiles.clear();
    Tiles.reserve(static_cast<size_t>(count * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < count; ++j) {
            SceneObject* tile = GetRuntime().Instantiate(*prefab, &GetSceneObject());
            tile->GetTransform().SetLocalPosition(
                Vector3(static_cast<float>(j * width), static_cast<float>(i * height), 0.0f));
            tile->GetTransform().SetLocalRotation(Quaternion::Identity());
            TileControllerBase* controller = tile->GetComponent<TileControllerBase>();
            // Such a copy stays in the scene but not in Tiles, so an index in Tiles equals the
            // cell number only if no copy was skipped.
            if (!controller) continue;
            // The cell number wraps around the list: row 1, column 2 of 10 columns is cell 12,
            // which takes entry 2 of 5. A null entry leads Configure to add no content.
            const SceneObject* shape =
                shapesPrefab.empty()
                    ? nullptr
                    : shapesPrefab[static_cast<size_t>(j + i * count) % shapesPrefab.size()].Get();
            controller->Configure(i % 2 == 1, shape, Quaternion::Identity(), i, j, width, height);
            Tiles.emplace_back(controller);
        }
}

}  // namespace ambient
