/*
 * Declares a column wave driven by a timed routine: Configure supplies the grid and clears the
 * wave state, then startWave launches the routine, which triggers one column per step. A start is
 * ignored while a wave is active.
 */
#pragma once
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "scenes/tiles/TileWaveBase.h"

namespace ambient {

// Sweeps whole columns of tiles at a fixed pace, half a tile animation apart.
class VerticalWave : public TileWaveBase {
public:
    void Configure(int rows, int cols, const std::vector<Handle<TileControllerBase>>& tiles) override;
    // Only the row, the column and the direction are used; the PID flag and the speed factors have
    // no effect on this wave.
    void startWave(int row, int col, float originalCol, bool underPIDControl, float waveInitSpeedFactor,
                   float minWaveSpeedFactor, float maxWaveSpeedFactor, Vector2Int dir) override;
    float distance() const override { return static_cast<float>(_distance); }
    bool isActive() const override { return _isActive; }
    void setGuidePos(float) override {}

    AMBIENT_REFLECT(VerticalWave);

private:
    Routine VerticalRoutine();

    std::vector<Handle<TileControllerBase>> _tiles;
    int _rows = 0;
    int _cols = 0;
    int _triggerRow = 0;
    int _triggerCol = 0;
    bool _isActive = false;
    // Index of the last layer triggered, or -1 until the first one after Configure.
    int _distance = -1;
    int _dirFactor = 1;
    Vector2Int _layerDir{-1, 0};
    Vector2Int _colRange{0, 0};
    // In a grid of 5 columns, a start at column 3 gives 4 layers to the left and 2 to the right.
    int _totalLayers = 0;
};

}  // namespace ambient
