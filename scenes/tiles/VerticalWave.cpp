#include "scenes/tiles/VerticalWave.h"

#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/tiles/BlueTileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VerticalWave, [](auto&) {});

void VerticalWave::Configure(int rows, int cols, const std::vector<Handle<TileControllerBase>>& tiles) {
    _rows = rows;
    _cols = cols;
    _tiles = tiles;
    _isActive = false;
    _distance = -1;
}

void VerticalWave::startWave(int row, int col, float, bool, float, float, float, Vector2Int dir) {
    if (_isActive || _cols <= 0) return;
    col = Mathf::Clamp(col, 0,
                       _cols - 1);  // as the diagonal wave: a start outside the grid sweeps nothing real
    _dirFactor = dir.x;
    _triggerRow = row;
    _triggerCol = col;
    if (dir.x <= 0) {
        _totalLayers = col + 1;
        _colRange = Vector2Int(-1, col + 1);
    } else {
        _totalLayers = _cols - col;
        _colRange = Vector2Int(col - 1, _cols);
    }
    _isActive = true;
    StartRoutine(VerticalRoutine());
}

Routine VerticalWave::VerticalRoutine() {
    const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get();
    const float duration = o ? o->SpinDuration : 0.4f;  // the orchestrator's default
    for (int i = 0; i < _totalLayers; ++i) {
        // The range reaches one column past the grid on each side; TriggerLayer skips those.
        TriggerLayer(_tiles, _rows, _cols, _triggerCol + i * _dirFactor, _layerDir.y, _colRange, duration,
                     LayerPose::FromCurrent);
        _distance = i;
        co_await WaitSeconds(duration / 2.0f);
    }
    co_await WaitSeconds(duration / 2.0f);
    _isActive = false;
}

}  // namespace ambient
