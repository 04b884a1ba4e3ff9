/*
 * Holds the tuning, scene references and live state for a wall of tiles that reacts to one viewer
 * position. Configure supplies the tiles and grid, Start prepares the waves and the optional zoom,
 * and the two update steps then refresh the public state that other code reads. Spin settings are
 * kept here for the tiles to use, while wave and zoom settings are used by this class itself.
 * Column values are fractional tile columns, with -1 for none; map positions are a separate scale
 * and go through ColumnOf first.
 */
#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticSlot.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/motion/RadarMotionMonitor.h"
#include "scenes/tiles/ControllableAnimatorStateMachine.h"
#include "scenes/tiles/TileControllerBase.h"
#include "scenes/tiles/TileWaveBase.h"
#include "signal/IAnimatorController.h"

namespace ambient {

// Forward declarations are enough for the unique_ptr members below, as long as the constructor and
// destructor are defined where both types are complete.
class ApproachState;
class NormalState;

// The blue tile wall's scene-wide controller: where the viewer stands along the wall, how fast they
// move sideways and whether they come closer; starts the waves, switches the focus spin, zooms the
// wall and moves the radar mapping to match. Tiles read its public fields every frame.
class BlueTileOrchestrator : public Component {
public:
    static StaticSlot<BlueTileOrchestrator> Instance;

    BlueTileOrchestrator();
    ~BlueTileOrchestrator() override;

    // ---- scene references ----
    Handle<RadarDataPositionMapper> radarDataPositionMapper;
    // Required: without it, or until it is ready, neither velocity nor presence is updated.
    Handle<MapSource> presenceMap;
    Handle<MapSource> depthMap;
    // Optional; without it the strong-movement wave compares 0 with VelocityThreshold.
    Handle<MapSource> velocityMap;
    // Optional, but its absence works both ways: one-way waves treat the viewer as moving, while
    // the zoom takes up no new movement.
    Handle<RadarMotionMonitor> motionMonitor;
    Handle<TileWaveBase> FirstWaveLeft;
    Handle<TileWaveBase> FirstWaveRight;
    Handle<TileWaveBase> SecondWaveLeft;
    Handle<TileWaveBase> SecondWaveRight;
    Handle<SceneObject> _depthScaleTransform;
    Handle<SceneObject> _depthOffsetTransform;
    Handle<IAnimatorController> _depthScaleController;
    Curve _approachResilenceCurve;
    Curve ApproachEasingCurve;
    Curve _normalResilenceCurve;
    Curve NormalEasingCurve;
    Curve SpinStartEasing;
    Curve SpinEndEasing;

    // ---- presence and focus ----
    bool UseCentroidForVelocity = true;
    // Number of centroids kept. Velocity spans one tick fewer than this, so 2 compares with the
    // previous tick; a larger count smooths more and reacts later.
    int NonCentroidRecordFrames = 2;
    // The ring of centroids holds a slot per frame: a longer one is a typing error, cut to this.
    static constexpr int MAX_RECORD_FRAMES = 1 << 16;
    // Used twice: as the lowest reading counted in the centroid, and as the lowest peak that may
    // move the focus column.
    float ReactionMinDistance = 1.0f;
    float ReactionMaxDistance = 8.0f;
    float ReactionMaxDistanceToPeak = 1.0f;
    // Compared with the lowest value in the velocity map; a reading below it starts a two-way
    // wave.
    float VelocityThreshold = -6.0f;
    float StateTimeBufferForChange = 1.0f;
    // Seconds without presence before the column is cleared and the tiles are reset.
    float StateTimeBufferForPresence = 8.0f;
    float StateTimeBufferForFocusChange = 1.0f;
    float interactionWarmup = 3.0f;
    float ambientPresenceThreshold = 0.01f;
    bool CenteredFocus = false;
    bool PresenceVelocityFocus = false;
    bool EnableFocusSpin = true;
    bool EnableFocusScale = false;
    // Tile columns per second; negative values are treated as 0, which holds the column still once
    // it is set.
    float ColumnMoveSpeed = 10.0f;
    float PresenceVelocityThreshold = 0.0016f;
    float PresenceVelocityNoCentroidThreshold = 1.0f;
    float PresenceVelocityRedirThreshold = 0.0016f;

    // ---- tile spin and scale ----
    float ScaleSpeed = 0.4f;
    float SpinSpeedInDegree = 120.0f;
    float ResetSpinSpeed = 120.0f;
    float StartSpinDuration = 0.2f;
    float EndSpinDuration = 0.4f;
    float MinAdjustDistanceAngleSpeed = 0.2f;
    float SpinDuration = 0.4f;
    float InitRotationOrigin = 0.0f;
    float OriginAngleDelta = 0.0f;
    float InitGlobalScale = 1.0f;
    float GlobalScale = 1.0f;

    // ---- waves ----
    bool EnableWave = false;
    bool AmbientLeaveWave = false;
    bool PresenceVelocityWave = false;
    bool PresenceWaveBidirectional = false;
    bool StarScaleOnWave = false;
    bool ForceLeftStart = false;
    // Seconds before a side may start another wave. It also sets how long the focus spin stays
    // off: twice this after a two-way wave.
    float WaveIntervalMin = 1.0f;
    float SecondWaveInterval = 0.4f;
    float WaveInitSpeedFactor = 0.3f;
    float WaveMinSpeedFactor = 0.04f;
    float WaveMaxSpeedFactor = 0.5f;

    // ---- zoom ----
    bool EnableSceneDepthScale = false;
    bool DepthStarScale = false;
    bool DepthChangeRotationOrigin = false;
    // Sideways velocity above which the zoom takes up no new movement.
    float _depthMoveParallelSpeedThreshold = 0.01f;
    float _approachMinDistance = 0.2f;
    float _approachMaxDistance = 8.0f;
    float _normalMaxDistance = 18.0f;
    float _normalStartScale = 1.0f;
    float _approachStartScale = 1.5f;
    // Also the scale ScaleUpRadarMapper fits the radar mapping to.
    float _approachEndScale = 2.0f;
    float _normalStartOffset = 0.0f;
    float _approachStartOffset = 134.0f;
    float _approachEndOffset = 268.0f;
    float _normalStarStartScale = 0.5f;
    float _approachStarStartScale = 0.75f;
    float _approachStarEndScale = 1.0f;
    float _approachRotationOrigin = 90.0f;
    float DepthControllerPower = 10.0f;
    float DepthResilentPower = 10.0f;

    // ---- run-time state, written only here ----
    bool foundPresence = false;
    // Previous position minus current one, so a positive x means the position value is falling.
    Vector2 PresenceVelocity;
    // Empty until the first tracked point is stored; presence is not reported before then.
    std::optional<Vector2> LastCenteroid;
    // Focus column cut to a whole number, from -1 to the column count inclusive. Both ends lie off
    // the wall, so check it before using it as an index.
    int PeakCol = -1;
    float presentMapColumnMax = 0.0f;

    void Configure(const std::vector<Handle<TileControllerBase>>& tiles, float tileWidth, float tileHeight,
                   int rows, int cols);
    bool Presence() const { return foundPresence; }
    float getPresentMapColumnMax() const { return presentMapColumnMax; }
    // The zoom node's current local scale, or 1 on all axes when there is no node.
    Vector3 GetDepthScale() const;
    bool isFocusSpinOn() const { return EnableFocusSpin && _focusSpinOn; }
    float GetAggregatedPresenceVelocityX() const;
    void ResetRadarMapper();
    void ScaleUpRadarMapper();

    // The tile column a presence position (in map columns) lies in front of.
    float ColumnOf(float mapPosition) const;
    // The depth machine; none unless the wall zooms or scales its stars.
    const ControllableAnimatorStateMachine<TileDepthState>* DepthStateMachine() const {
        return _depthScaleStateMachine.get();
    }
    const std::vector<Handle<TileControllerBase>>& Tiles() const { return _tiles; }
    int Rows() const { return _rows; }
    int Cols() const { return _cols; }
    float RealPeakCol() const { return _realPeakCol; }
    float CurPeakCol() const { return _curPeakCol; }
    float CurMaxPos() const { return _curMaxPos; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    AMBIENT_REFLECT(BlueTileOrchestrator);

private:
    void UpdateVelocity();
    float PresenceCentroid();
    void PresenceUpdate();
    void DepthUpdate();
    void ResetAllTiles();
    void TiggerBidirectionalWave(float p);
    void TiggerSingleDirectionalWave(float p);
    int ClampColumn(int col) const;
    void StartWaveOn(const std::vector<Handle<TileWaveBase>>& operators, int col, float p, bool guided,
                     Vector2Int dir);
    void BuildDepthStateMachine();
    Routine SecondWave(Handle<TileWaveBase> wave, int row, int col, float p, Vector2Int dir);
    Routine deferedFocusSpinOn(float waitTime);

    // Ring of centroid fractions, -1 where nothing is stored yet. It is empty until Start.
    std::vector<float> _lastCentroidX;
    int _curCentroidFrame = 0;
    // Map column of the strongest reading after the squeeze toward the middle, not the raw index.
    float _curMaxPos = -1.0f;
    // Time of the last empty frame past the presence buffer, or the largest float once this
    // arrival's wave has gone.
    float _lastAmbientTime = std::numeric_limits<float>::lowest();
    bool _focusSpinOn = true;
    // Far enough in the past that the first wave isn't held back by the interval.
    float _lastWaveTimeLeft = -1000.0f;
    float _lastWaveTimeRight = -1000.0f;
    std::vector<Handle<TileWaveBase>> _waveOperatorsLeft;
    std::vector<Handle<TileWaveBase>> _waveOperatorsRight;
    std::vector<Handle<TileControllerBase>> _tiles;
    float _tileWidth = 192.0f;
    float _tileHeight = 180.0f;
    int _rows = 6;
    int _cols = 10;
    bool _configured = false;
    float _realPeakCol = -1.0f;
    float _curPeakCol = -1.0f;
    float _lastTimeHadPresence = 0.0f;
    float _startTime = 0.0f;
    // Passed to the constructors of both states, so it is declared before them and destroyed after
    // them.
    std::unique_ptr<ControllableAnimatorStateMachine<TileDepthState>> _depthScaleStateMachine;
    std::unique_ptr<ApproachState> _approachState;
    std::unique_ptr<NormalState> _normalState;
    std::vector<Subscription> _animationSubscriptions;  // declared after the states: they end first
    Vector3 _initialRadarDataPosition;
    Vector2 _initialRadarDataScalePoint;
};

}  // namespace ambient
