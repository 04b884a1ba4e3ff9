/*
 * Runs a wave over a tile grid as a distance counted in diagonal layers. startWave sets the sweep
 * up and starts two routines that raise a fast and a slow frontier on timers. FixedUpdate derives
 * the current distance from them and, when guided, from a speed corrected by the PID controller;
 * Update turns that distance into layer triggers and ends the wave after the last layer. The
 * frontier and distance fields are the only link between these steps.
 */
#include "scenes/tiles/DiagonalWaveInSquare.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "host/facade/AmbientDebug.h"
#include "scenes/tiles/BlueTileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DiagonalWaveInSquare, [](auto& t) {
    t.Field("StartFromTop", &DiagonalWaveInSquare::StartFromTop)
        .Field("pidCtrl", &DiagonalWaveInSquare::pidCtrl);
});

void DiagonalWaveInSquare::Configure(int rows, int cols,
                                     const std::vector<Handle<TileControllerBase>>& tiles) {
    _rows = rows;
    _cols = cols;
    _tiles = tiles;
    // A new grid drops a running wave, because its layer count and column range were worked out
    // for the old one.
    _isActive = false;
    _animMaxDistance = _animMinDistance = -1.0f;
    _triggeredLayer = -1.0f;
}

void DiagonalWaveInSquare::startWave(int row, int col, float originalCol, bool underPIDControl,
                                     float waveInitSpeedFactor, float minWaveSpeedFactor,
                                     float maxWaveSpeedFactor, Vector2Int dir) {
    // A call during a running wave is ignored, not queued, and so is one made before Configure has
    // given a grid.
    if (_isActive || _rows <= 0 || _cols <= 0) return;
    // Outside the grid a layer count and the guided speed's column-to-layer scale lose their meaning
    // (a column of -1 or _cols divides by zero there).
    col = Mathf::Clamp(col, 0, _cols - 1);
    _dirFactor = dir.x;
    _triggerRow = row;
    _triggerCol = col;
    _underPIDControl = underPIDControl;
    _originCol = originalCol;
    _waveInitSpeedFactor = waveInitSpeedFactor;
    _minWaveSpeedFactor = minWaveSpeedFactor;
    _maxWaveSpeedFactor = maxWaveSpeedFactor;
    _curWaveSpeed = waveInitSpeedFactor;
    if (PIDController* pid = pidCtrl.Get()) pid->init(0.0f);
    if (dir.x <= 0) {
        _layerDir = Vector2Int(-1, 1);
        // A sweep over n columns has rows + n - 1 diagonals. With 6 rows, 11 columns and col 4,
        // the left sweep covers columns 0 to 4 and has 10 layers; the right one covers 4 to 10 and
        // has 12.
        _totalLayers = _rows + col;
        _colRange = Vector2Int(0, col);
    } else {
        _layerDir = Vector2Int(-1, -1);
        _totalLayers = _cols - col - 1 + _rows;
        _colRange = Vector2Int(col, _cols - 1);
    }
    _isActive = true;
    _curDistance = _ctrlDistance = 0.0f;
    _animMaxDistance = 1.0f;
    _animMinDistance = -2.0f;
    const int startLayer = StartFromTop ? 0 : _rows - 1;
    // One below the start layer, so that Update sees the start layer itself as new.
    _triggeredLayer = static_cast<float>(startLayer - 1);
    StartRoutine(FastFrontier(startLayer));
    StartRoutine(SlowFrontier(startLayer));
}

Routine DiagonalWaveInSquare::FastFrontier(int startLayer) {
    // The guided distance may trail this frontier by 12, so it has to run past the last layer for
    // the wave to finish without help from the controller: with 10 layers it climbs to 25, and 25
    // - 12 = 13 is beyond the last layer, 9.
    for (int i = startLayer; i < _totalLayers + 16 && _isActive; ++i) {
        _animMaxDistance = static_cast<float>(i);
        co_await WaitSeconds(_minWaveSpeedFactor);
    }
}

Routine DiagonalWaveInSquare::SlowFrontier(int startLayer) {
    // This frontier cannot finish a wave alone: with 10 layers it stops at 9 and holds the
    // distance to at least 9 - 2 = 7.
    for (int i = startLayer; i < _totalLayers && _isActive; ++i) {
        _animMinDistance = static_cast<float>(i);
        co_await WaitSeconds(_maxWaveSpeedFactor);
    }
}

void DiagonalWaveInSquare::FixedUpdate() {
    if (!_isActive) return;
    const float step = Time::FixedDeltaTime();
    // Beyond the frontiers' reach either way the distance means nothing more; kept within it, it stays
    // finite however fast the controller or the start speed drives it (3e38 overflowed it, then NaN).
    const float reach = static_cast<float>(_totalLayers + 16);
    _ctrlDistance = Mathf::Clamp(_ctrlDistance + _curWaveSpeed * step, -reach, reach);
    if (!_underPIDControl) {
        _curDistance = _animMaxDistance;
        return;
    }
    // The fast frontier caps the distance, while the two others only push it up: with the
    // controlled distance at 3 and frontiers at 2 and 20, the result is max(3, 0, 8) = 8.
    _curDistance = std::min(std::max({_ctrlDistance, _animMinDistance - 2.0f, _animMaxDistance - 12.0f}),
                            _animMaxDistance);
    PIDController* pid = pidCtrl.Get();
    if (!pid) return;
    // Converts the guide's columns travelled into layers; the divisor is the number of columns
    // swept. With 6 rows and a left sweep from column 4, 10 layers over 5 columns make 2 per
    // column, so a guide moving from 4 to 2 gives 4.
    const float g = (_guideCol - _originCol) * static_cast<float>(_dirFactor) *
                    static_cast<float>(_totalLayers) / static_cast<float>(_totalLayers - _rows + 1);
    // A guide that lags or turns back cannot pull the target behind the current distance.
    const float target = std::max(_curDistance, g);
    const float c = pid->UpdatePID(step, _ctrlDistance, target);
    // Only positive corrections count, so the speed does not fall during a wave. A non-finite
    // correction is dropped, and a sum that overflows is held at FLT_MAX.
    if (std::isfinite(c)) _curWaveSpeed = std::fmin(_curWaveSpeed + std::max(c, 0.0f), FLT_MAX);
    if constexpr (AmbientDebug::ENABLE_VERBOSE_LOGS)
        Log::Info(
            fmt::format("PID Control _curWaveSpeed: {0} _dirFactor: {1} _ctrlDistance: {2} curDistance: {3} "
                        "targetDistance: {4} minDist: {5} maxDist: {6} triggerCol: {7} guideCol: {8}",
                        _curWaveSpeed, _dirFactor, _ctrlDistance, _curDistance, target, _animMinDistance,
                        _animMaxDistance, _triggerCol, _guideCol));
}

void DiagonalWaveInSquare::Update() {
    if (!_isActive) return;
    const int layer = static_cast<int>(_curDistance);
    if (_triggeredLayer < static_cast<float>(layer)) {
        float duration = _minWaveSpeedFactor;
        if (_underPIDControl)
            if (const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get())
                duration = o->SpinDuration;
        // The column moves one step per layer in the sweep direction and may leave the grid: from
        // column 4 going left, layer 6 gives -2.
        TriggerLayer(_tiles, _rows, _cols, _triggerCol + layer * _dirFactor, _layerDir.y, _colRange, duration,
                     LayerPose::Toggle);
        _triggeredLayer = static_cast<float>(layer);
    }
    // The layer is whole, so this holds from the last one on: with 10 layers, 9 > 8.9999. It
    // follows the trigger so that the last layer still plays.
    if (static_cast<float>(layer) > static_cast<float>(_totalLayers) - 1.0001f) _isActive = false;
}

}  // namespace ambient
