/*
 * Declares a wave that is given its grid by Configure, begun by startWave and steered by
 * setGuidePos, after which the frame callbacks carry it on until isActive turns false. Configure
 * has to come first, since a grid without rows or columns is refused. All distances are in layers,
 * while guide and origin positions are in columns.
 */
#pragma once
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "scenes/tiles/TileWaveBase.h"
#include "signal/PIDController.h"

namespace ambient {

// Sweeps diagonal layers of tiles from the top row down. Guided, its pace follows a viewer walking
// along the wall through a PID controller, held between a fast and a slow frontier.
class DiagonalWaveInSquare : public TileWaveBase {
public:
    bool StartFromTop = true;
    Handle<PIDController> pidCtrl;

    void Configure(int rows, int cols, const std::vector<Handle<TileControllerBase>>& tiles) override;
    void startWave(int row, int col, float originalCol, bool underPIDControl, float waveInitSpeedFactor,
                   float minWaveSpeedFactor, float maxWaveSpeedFactor, Vector2Int dir) override;
    float distance() const override { return _curDistance; }
    bool isActive() const override { return _isActive; }
    void setGuidePos(float pos) override { _guideCol = pos; }

    void FixedUpdate() override;
    void Update() override;

    float CurWaveSpeed() const { return _curWaveSpeed; }
    float CtrlDistance() const { return _ctrlDistance; }
    float AnimMaxDistance() const { return _animMaxDistance; }
    float AnimMinDistance() const { return _animMinDistance; }
    int TotalLayers() const { return _totalLayers; }
    int TriggerCol() const { return _triggerCol; }

    AMBIENT_REFLECT(DiagonalWaveInSquare);

private:
    Routine FastFrontier(int startLayer);
    Routine SlowFrontier(int startLayer);

    std::vector<Handle<TileControllerBase>> _tiles;
    int _rows = 0;
    int _cols = 0;
    int _triggerRow = 0;
    int _triggerCol = 0;
    int _dirFactor = 1;
    float _originCol = 0.0f;
    // Kept from wave to wave: startWave does not reset it, so a guided wave uses the last position
    // given.
    float _guideCol = 0.0f;
    bool _isActive = false;
    int _totalLayers = 0;
    Vector2Int _layerDir{-1, -1};
    // First and last column of the sweep, both included.
    Vector2Int _colRange{0, 0};
    float _animMaxDistance = -1.0f;
    float _animMinDistance = -1.0f;
    // The speed summed over time, before the frontiers limit it; the controller is fed this value,
    // not _curDistance.
    float _ctrlDistance = 0.0f;
    float _curDistance = 0.0f;
    float _triggeredLayer = -1.0f;
    bool _underPIDControl = true;
    float _waveInitSpeedFactor = 0.3f;
    // Despite the name this is seconds per layer of the fast frontier, so a smaller value is
    // faster: 0.04 makes 25 layers a second.
    float _minWaveSpeedFactor = 0.04f;
    // Seconds per layer of the slow frontier: 0.5 makes 2 layers a second.
    float _maxWaveSpeedFactor = 0.5f;
    float _curWaveSpeed = 0.5f;
};

}  // namespace ambient
