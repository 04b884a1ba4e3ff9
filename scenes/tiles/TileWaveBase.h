#pragma once
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/scene/Component.h"
#include "scenes/tiles/TileControllerBase.h"

namespace ambient {

// Base of the wave operators: walks a row-major tile grid (row 0 at the bottom) and triggers tiles
// layer by layer.
class TileWaveBase : public Component {
public:
    virtual void Configure(int rows, int cols, const std::vector<Handle<TileControllerBase>>& tiles) = 0;
    // Ignored while a wave is running.
    virtual void startWave(int row, int col, float originalCol, bool underPIDControl,
                           float waveInitSpeedFactor, float minWaveSpeedFactor, float maxWaveSpeedFactor,
                           Vector2Int dir) = 0;
    virtual float distance() const = 0;
    virtual bool isActive() const = 0;
    bool isObjectEnabled() const { return IsActiveAndEnabled(); }
    virtual void setGuidePos(float pos) = 0;

protected:
    enum class LayerPose { Toggle, FromCurrent };
    // Triggers one layer: row r from the top (r = 0) at column startCol + r × colShift, for columns
    // inside colRange and inside the grid. Tiles outside the grid are skipped, never indexed.
    static void TriggerLayer(const std::vector<Handle<TileControllerBase>>& tiles, int rows, int cols,
                             int startCol, int colShift, Vector2Int colRange, float duration, LayerPose pose);
};

}  // namespace ambient
