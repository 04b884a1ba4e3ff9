/*
 * Fills a 1920 × 1080 area with a grid of tile copies when the component starts. Start checks the
 * prefab and sizes, works out the row and column counts, then places, turns and configures one
 * copy per cell. The collected controllers go to the blue tile orchestrator in one call at the
 * end, together with the grid's measures.
 */
#include "scenes/tiles/BlueTileSpawner.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/BlueTileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(BlueTileSpawner, [](auto& t) {
    t.Field("width", &BlueTileSpawner::width)
        .Field("height", &BlueTileSpawner::height)
        .Field("OffsetX", &BlueTileSpawner::OffsetX)
        .Field("OffsetY", &BlueTileSpawner::OffsetY)
        .Field("tilePrefab", &BlueTileSpawner::tilePrefab);
});

void BlueTileSpawner::Start() {
    const SceneObject* prefab = tilePrefab.Get();
    // The size check has to come before the counts below, which divide by width and height.
    if (!prefab || width <= 0 || height <= 0) {
        Log::Error("BlueTileSpawner: tilePrefab is not assigned or the tile size is not positive.");
        return;
    }
    // In 64 bits: a package's extreme sizes and offsets must not overflow on the way, and a grid of
    // more tiles a row or column than the screen has pixels is refused rather than built.
    const int64_t cols64 = (int64_t{width} - OffsetX + 1919) / width;
    // Both counts round up, so a partly covered edge still gets a tile. With the defaults there
    // are (192 + 90 + 1919) / 192 = 11 columns, ending at -90 + 11 × 192 = 2022, and (180 - 0 +
    // 1079) / 180 = 6 rows, ending exactly at 1080.
    const int64_t rows64 = (int64_t{height} - OffsetY + 1080 - 1) / height;
    if (cols64 > MAX_TILES_ACROSS || rows64 > MAX_TILES_ACROSS) {
        Log::Error(
            fmt::format("BlueTileSpawner: a {} x {} grid of tiles (from width, height, OffsetX, OffsetY) is "
                        "more than {} a side; no tiles made",
                        cols64, rows64, MAX_TILES_ACROSS));
        return;
    }
    const int cols = static_cast<int>(cols64), rows = static_cast<int>(rows64);
    BlueTileOrchestrator* orchestrator = BlueTileOrchestrator::Instance.Get();
    const float origin = orchestrator ? orchestrator->InitRotationOrigin : 0.0f;
    Tiles.clear();
    Tiles.reserve(static_cast<size_t>(rows * cols));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            Log::Info(fmt::format("Create tile {0} {1}", rows, cols));
            // Row parity picks a pair in the table and column parity the entry within it: row 1,
            // column 0 reads entry 2, which is 90, before the origin is added.
            const float angle = ROTATIONS[static_cast<size_t>(2 * (i % 2) + (j % 2))] + origin;
            const Quaternion rotation = Quaternion::AngleAxis(angle, Vector3(0, 0, 1));
            // The position is the cell's centre: with the defaults, tile (0, 0) sits at x = -90 +
            // 96 = 6 and y = 90.
            const Vector3 position(
                static_cast<float>(OffsetX + width * j) + static_cast<float>(width) / 2.0f,
                static_cast<float>(OffsetY + height * i) + static_cast<float>(height) / 2.0f, 0.0f);
            SceneObject* tile = GetRuntime().Instantiate(*prefab, position, rotation, &GetSceneObject());
            tile->GetTransform().SetLocalScale(
                Vector3(static_cast<float>(width), static_cast<float>(height), 1.0f));
            if ((i + j) % 2 == 1)
                if (SceneObject* circle = tile->FindChild("tileCircle"))
                    circle->GetTransform().SetLocalScale(Vector3(1.0f, -1.0f, 1.0f));
            TileControllerBase* controller = tile->GetComponent<TileControllerBase>();
            // A copy without a controller stays on the wall but is left out of Tiles, which then
            // holds fewer than rows × cols entries.
            if (!controller) continue;
            controller->Configure(false, nullptr, rotation, i, j, width, height);
            Tiles.emplace_back(controller);
        }
    if (orchestrator)
        orchestrator->Configure(Tiles, static_cast<float>(width), static_cast<float>(height), rows, cols);
}

}  // namespace ambient
