/*
 * Turns one wave layer into grid cells and starts the animator of each tile found there.
 */
#include "scenes/tiles/TileWaveBase.h"

namespace ambient {

void TileWaveBase::TriggerLayer(const std::vector<Handle<TileControllerBase>>& tiles, int rows, int cols,
                                int startCol, int colShift, Vector2Int colRange, float duration,
                                LayerPose pose) {
    for (int r = 0; r < rows; ++r) {
        // The shift slants the layer: startCol 4 with colShift -1 visits columns 4, 3 and 2 from
        // the top down.
        const int c = startCol + r * colShift;
        if (c < colRange.x || c > colRange.y || c < 0 || c >= cols) continue;
        // Flips the row, as storage begins at the bottom: with 5 rows of 10, r = 0 and c = 3 give
        // 3 + 10 * 4 = 43.
        const long index = static_cast<long>(c) + static_cast<long>(cols) * (rows - 1 - r);
        if (index < 0 || index >= static_cast<long>(tiles.size())) continue;
        TileControllerBase* tile = tiles[static_cast<size_t>(index)].Get();
        ITileAnimator* animator = tile ? tile->GetTileAnimator() : nullptr;
        if (!animator) continue;
        if (pose == LayerPose::Toggle)
            animator->SwitchState(-1);
        else
            animator->SetStartPosition();
        animator->trigger(duration);
    }
}

}  // namespace ambient
