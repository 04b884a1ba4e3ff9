/*
 * Turns radar readings into the tile column a viewer stands at, starts waves from that column,
 * holds the focus spin off for a while after a two-way wave, and drives the wall's zoom. The fixed
 * step measures sideways velocity; the frame step finds presence and its peak, decides on waves
 * with the latest velocity, then ticks the depth machine. A frame does nothing until Configure has
 * run and the presence map is ready, and Start must have built the wave lists, the centroid ring
 * and the depth machine. The wave starters and the tile reset share two timers, one per side,
 * which space the waves out.
 */
#include "scenes/tiles/BlueTileOrchestrator.h"

#include <cmath>
#include <utility>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "maps/EdgeCorrectionImpl1D.h"
#include "radar/RadarData.h"
#include "scenes/tiles/ApproachState.h"
#include "scenes/tiles/GlobalValueAnimation.h"
#include "scenes/tiles/NormalState.h"
#include "scenes/tiles/TransformAnimation.h"

namespace ambient {

// Ties the scene references and tuning fields to the string names they are reached by. Run-time
// state such as foundPresence and PeakCol is left out, so a new tunable needs its own line here
// while new state does not.
AMBIENT_REGISTER_COMPONENT(BlueTileOrchestrator, [](auto& t) {
    using O = BlueTileOrchestrator;
    t.Field("radarDataPositionMapper", &O::radarDataPositionMapper)
        .Field("presenceMap", &O::presenceMap)
        .Field("depthMap", &O::depthMap)
        .Field("velocityMap", &O::velocityMap)
        .Field("motionMonitor", &O::motionMonitor)
        .Field("FirstWaveLeft", &O::FirstWaveLeft)
        .Field("FirstWaveRight", &O::FirstWaveRight)
        .Field("SecondWaveLeft", &O::SecondWaveLeft)
        .Field("SecondWaveRight", &O::SecondWaveRight)
        .Field("_depthScaleTransform", &O::_depthScaleTransform)
        .Field("_depthOffsetTransform", &O::_depthOffsetTransform)
        .Field("_depthScaleController", &O::_depthScaleController)
        .Field("_approachResilenceCurve", &O::_approachResilenceCurve)
        .Field("ApproachEasingCurve", &O::ApproachEasingCurve)
        .Field("_normalResilenceCurve", &O::_normalResilenceCurve)
        .Field("NormalEasingCurve", &O::NormalEasingCurve)
        .Field("SpinStartEasing", &O::SpinStartEasing)
        .Field("SpinEndEasing", &O::SpinEndEasing)
        .Field("UseCentroidForVelocity", &O::UseCentroidForVelocity)
        .Field("NonCentroidRecordFrames", &O::NonCentroidRecordFrames)
        .Field("ReactionMinDistance", &O::ReactionMinDistance)
        .Field("ReactionMaxDistance", &O::ReactionMaxDistance)
        .Field("ReactionMaxDistanceToPeak", &O::ReactionMaxDistanceToPeak)
        .Field("VelocityThreshold", &O::VelocityThreshold)
        .Field("StateTimeBufferForChange", &O::StateTimeBufferForChange)
        .Field("StateTimeBufferForPresence", &O::StateTimeBufferForPresence)
        .Field("StateTimeBufferForFocusChange", &O::StateTimeBufferForFocusChange)
        .Field("interactionWarmup", &O::interactionWarmup)
        .Field("ambientPresenceThreshold", &O::ambientPresenceThreshold)
        .Field("CenteredFocus", &O::CenteredFocus)
        .Field("PresenceVelocityFocus", &O::PresenceVelocityFocus)
        .Field("EnableFocusSpin", &O::EnableFocusSpin)
        .Field("EnableFocusScale", &O::EnableFocusScale)
        .Field("ColumnMoveSpeed", &O::ColumnMoveSpeed)
        .Field("PresenceVelocityThreshold", &O::PresenceVelocityThreshold)
        .Field("PresenceVelocityNoCentroidThreshold", &O::PresenceVelocityNoCentroidThreshold)
        .Field("PresenceVelocityRedirThreshold", &O::PresenceVelocityRedirThreshold)
        .Field("ScaleSpeed", &O::ScaleSpeed)
        .Field("SpinSpeedInDegree", &O::SpinSpeedInDegree)
        .Field("ResetSpinSpeed", &O::ResetSpinSpeed)
        .Field("StartSpinDuration", &O::StartSpinDuration)
        .Field("EndSpinDuration", &O::EndSpinDuration)
        .Field("MinAdjustDistanceAngleSpeed", &O::MinAdjustDistanceAngleSpeed)
        .Field("SpinDuration", &O::SpinDuration)
        .Field("InitRotationOrigin", &O::InitRotationOrigin)
        .Field("OriginAngleDelta", &O::OriginAngleDelta)
        .Field("InitGlobalScale", &O::InitGlobalScale)
        .Field("GlobalScale", &O::GlobalScale)
        .Field("EnableWave", &O::EnableWave)
        .Field("AmbientLeaveWave", &O::AmbientLeaveWave)
        .Field("PresenceVelocityWave", &O::PresenceVelocityWave)
        .Field("PresenceWaveBidirectional", &O::PresenceWaveBidirectional)
        .Field("StarScaleOnWave", &O::StarScaleOnWave)
        .Field("ForceLeftStart", &O::ForceLeftStart)
        .Field("WaveIntervalMin", &O::WaveIntervalMin)
        .Field("SecondWaveInterval", &O::SecondWaveInterval)
        .Field("WaveInitSpeedFactor", &O::WaveInitSpeedFactor)
        .Field("WaveMinSpeedFactor", &O::WaveMinSpeedFactor)
        .Field("WaveMaxSpeedFactor", &O::WaveMaxSpeedFactor)
        .Field("EnableSceneDepthScale", &O::EnableSceneDepthScale)
        .Field("DepthStarScale", &O::DepthStarScale)
        .Field("DepthChangeRotationOrigin", &O::DepthChangeRotationOrigin)
        .Field("_depthMoveParallelSpeedThreshold", &O::_depthMoveParallelSpeedThreshold)
        .Field("_approachMinDistance", &O::_approachMinDistance)
        .Field("_approachMaxDistance", &O::_approachMaxDistance)
        .Field("_normalMaxDistance", &O::_normalMaxDistance)
        .Field("_normalStartScale", &O::_normalStartScale)
        .Field("_approachStartScale", &O::_approachStartScale)
        .Field("_approachEndScale", &O::_approachEndScale)
        .Field("_normalStartOffset", &O::_normalStartOffset)
        .Field("_approachStartOffset", &O::_approachStartOffset)
        .Field("_approachEndOffset", &O::_approachEndOffset)
        .Field("_normalStarStartScale", &O::_normalStarStartScale)
        .Field("_approachStarStartScale", &O::_approachStarStartScale)
        .Field("_approachStarEndScale", &O::_approachStarEndScale)
        .Field("_approachRotationOrigin", &O::_approachRotationOrigin)
        .Field("DepthControllerPower", &O::DepthControllerPower)
        .Field("DepthResilentPower", &O::DepthResilentPower);
});

// Holds the orchestrator enabled last. It is empty before the first OnEnable and after the current
// holder is disabled, so readers have to cope with none.
StaticSlot<BlueTileOrchestrator> BlueTileOrchestrator::Instance;

namespace {
// Beyond the radar's 12-column table a column is left uncorrected.
float EdgeCorrectionFactor(int column) {
    // Negative columns are tested before the cast to size_t, which would turn -1 into a huge
    // index.
    if (column < 0 || column >= EdgeCorrectionImpl1D::Length()) return 1.0f;
    return EdgeCorrectionImpl1D::CorrectionArray[static_cast<size_t>(column)];
}
float Now() {
    return static_cast<float>(Time::Now());
}
// Blends each component with t held to 0..1, so a t past the end rests on b instead of
// overshooting: 1 to 1.5 at t 0.5 gives 1.25, and at t 1.2 gives 1.5.
Vector3 LerpComponents(const Vector3& a, const Vector3& b, float t) {
    const float k = Mathf::Clamp01(t);
    return Vector3(a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k);
}
}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// ApproachState and NormalState, and a unique_ptr needs the complete type to delete what it holds.
BlueTileOrchestrator::BlueTileOrchestrator() = default;
BlueTileOrchestrator::~BlueTileOrchestrator() = default;

void BlueTileOrchestrator::OnEnable() {
    Instance = this;
}

void BlueTileOrchestrator::OnDisable() {
    // Another orchestrator may have been enabled since and taken the slot; clearing it without
    // this test would leave that one unreachable.
    if (Instance.RawPointer() == this) Instance.Reset();
}

// Stores the grid and passes it on to the waves that are assigned. It goes through the four wave
// fields, not the operator lists, because those lists are filled in Start and may still be empty
// here.
void BlueTileOrchestrator::Configure(const std::vector<Handle<TileControllerBase>>& tiles, float tileWidth,
                                     float tileHeight, int rows, int cols) {
    _tiles = tiles;
    _tileWidth = tileWidth;
    _tileHeight = tileHeight;
    _rows = rows;
    _cols = cols;
    // Update returns early until this is set, since the column clamps and wave starts depend on
    // the real grid size.
    _configured = true;
    for (TileWaveBase* wave :
         {FirstWaveLeft.Get(), SecondWaveLeft.Get(), FirstWaveRight.Get(), SecondWaveRight.Get()})
        if (wave) wave->Configure(rows, cols, tiles);
}

// Builds what the updates rely on: the wave lists, the mapper's original placement, the depth
// machine if a zoom option is on, and the centroid ring. Missing references are logged once here,
// and the updates then skip the work that needs them.
void BlueTileOrchestrator::Start() {
    auto collect = [](std::vector<Handle<TileWaveBase>>& list, TileWaveBase* first, TileWaveBase* second) {
        list.clear();
        for (TileWaveBase* wave : {first, second}) {
            // An unassigned wave is skipped, not stored as an empty entry, so a list holds zero to
            // two waves and its index 0 is the first one present.
            if (!wave) continue;
            list.emplace_back(wave);
            // Both the component and its object are switched on, so a wave left off in the scene
            // can still run.
            wave->SetEnabled(true);
            wave->GetSceneObject().SetActive(true);
        }
    };
    collect(_waveOperatorsLeft, FirstWaveLeft.Get(), SecondWaveLeft.Get());
    collect(_waveOperatorsRight, FirstWaveRight.Get(), SecondWaveRight.Get());
    if (!FirstWaveLeft || !FirstWaveRight)
        Log::Error("BlueTileOrchestrator: a first wave operator is missing.");

    _startTime = Now();
    if (RadarDataPositionMapper* mapper = radarDataPositionMapper.Get()) {
        // Kept so that ScaleUpRadarMapper works from the original placement each time, however
        // often it is called, and ResetRadarMapper can return to it.
        _initialRadarDataPosition = mapper->GetTransform().Position();
        _initialRadarDataScalePoint = mapper->ScalePoint();
    } else {
        Log::Error("BlueTileOrchestrator: radarDataPositionMapper is not assigned.");
    }
    if (EnableSceneDepthScale || DepthStarScale) BuildDepthStateMachine();
    // Set after the depth machine is built, so the stars start at InitGlobalScale whatever the
    // building wrote; later star ticks take over from there.
    GlobalScale = InitGlobalScale;
    // A ring of no entries would make its index a modulo by zero; one entry is the shortest that works.
    _lastCentroidX.assign(static_cast<size_t>(LimitCount("BlueTileOrchestrator", "NonCentroidRecordFrames",
                                                         NonCentroidRecordFrames, 1, MAX_RECORD_FRAMES)),
                          -1.0f);
    _curCentroidFrame = 0;
}

// Builds two states that meet at _approachMaxDistance, each with its own scale, offset and star
// animations. The machine is given raw pointers to the states, which this object owns, so they
// have to stay alive while it can be ticked.
void BlueTileOrchestrator::BuildDepthStateMachine() {
    // Old subscriptions go first, while the animations they listen to still exist; the assignments
    // below then replace the old machine and states.
    _animationSubscriptions.clear();
    // These become the wall's scale and offset: kept within what a transform may hold.
    const auto scale = [](float& v, const char* field) {
        v = LimitMagnitude("BlueTileOrchestrator", field, v, static_cast<float>(Transform::MAX_SCALE));
    };
    const auto offset = [](float& v, const char* field) {
        v = LimitMagnitude("BlueTileOrchestrator", field, v, static_cast<float>(Transform::MAX_POSITION));
    };
    scale(_normalStartScale, "_normalStartScale");
    scale(_approachStartScale, "_approachStartScale");
    scale(_approachEndScale, "_approachEndScale");
    offset(_normalStartOffset, "_normalStartOffset");
    offset(_approachStartOffset, "_approachStartOffset");
    offset(_approachEndOffset, "_approachEndOffset");
    _depthScaleStateMachine =
        std::make_unique<ControllableAnimatorStateMachine<TileDepthState>>(0.0f, _normalMaxDistance);
    auto& machine = *_depthScaleStateMachine;
    _approachState = std::make_unique<ApproachState>(
        machine, &_approachResilenceCurve, _depthScaleController, _approachMaxDistance, _approachMinDistance,
        DepthChangeRotationOrigin ? _approachRotationOrigin : 0.0f);
    _normalState = std::make_unique<NormalState>(machine, &_normalResilenceCurve, _depthScaleController,
                                                 _normalMaxDistance, _approachMaxDistance, 0.0f);

    // Adds one state's animations, each running from its first value to its second. The zoom pair
    // and the star animation are switched separately, so either can run without the other.
    auto addAnimations = [this](TransformAnimationState& state, float scale0, float scale1, float offset0,
                                float offset1, float star0, float star1) {
        if (EnableSceneDepthScale) {
            // A missing node is passed on as null and tested in the callback, so the animation
            // still runs in the state but moves nothing.
            Transform* scaleNode = _depthScaleTransform ? &_depthScaleTransform->GetTransform() : nullptr;
            auto scale = std::make_unique<TransformAnimation<Vector3>>(Vector3(scale0, scale0, 1),
                                                                       Vector3(scale1, scale1, 1), scaleNode);
            _animationSubscriptions.push_back(
                scale->OnTick.Subscribe([](Transform* node, Vector3 a, Vector3 b, float t) {
                    if (node) node->SetLocalScale(LerpComponents(a, b, t));
                }));
            state.AddAnimation(std::move(scale));
            Transform* offsetNode = _depthOffsetTransform ? &_depthOffsetTransform->GetTransform() : nullptr;
            auto offset = std::make_unique<TransformAnimation<Vector3>>(Vector3(0, offset0, 0),
                                                                        Vector3(0, offset1, 0), offsetNode);
            _animationSubscriptions.push_back(
                offset->OnTick.Subscribe([](Transform* node, Vector3 a, Vector3 b, float t) {
                    // The blend covers the whole position, and both ends have x and z at 0, so the
                    // node is placed at x 0 and z 0 as well as at the blended height.
                    if (node) node->SetPosition(LerpComponents(a, b, t));
                }));
            state.AddAnimation(std::move(offset));
        }
        if (DepthStarScale) {
            auto star = std::make_unique<GlobalValueAnimation<float>>(star0, star1);
            // The callback writes to this object through this, so the subscription is kept in a
            // member and cannot outlive it.
            _animationSubscriptions.push_back(star->OnTick.Subscribe(
                [this](float a, float b, float t) { GlobalScale = a + (b - a) * Mathf::Clamp01(t); }));
            state.AddAnimation(std::move(star));
        }
    };
    // Approach begins with the values Normal ends on, which keeps the wall from jumping when the
    // state changes. With the defaults, the scale goes 1 to 1.5 in Normal and 1.5 to 2 in
    // Approach, and the offset 0 to 134 and then 134 to 268.
    addAnimations(*_approachState, _approachStartScale, _approachEndScale, _approachStartOffset,
                  _approachEndOffset, _approachStarStartScale, _approachStarEndScale);
    addAnimations(*_normalState, _normalStartScale, _approachStartScale, _normalStartOffset,
                  _approachStartOffset, _normalStarStartScale, _approachStarStartScale);
    machine.AddState(TileDepthState::Approach, _approachState.get());
    machine.AddState(TileDepthState::Normal, _normalState.get());
    // Both states have to be added before one is chosen.
    machine.SetState(TileDepthState::Normal);
}

Vector3 BlueTileOrchestrator::GetDepthScale() const {
    return _depthScaleTransform ? _depthScaleTransform->GetTransform().LocalScale() : Vector3(1, 1, 1);
}

float BlueTileOrchestrator::GetAggregatedPresenceVelocityX() const {
    if (UseCentroidForVelocity) return PresenceVelocity.x;
    if (_lastCentroidX.empty()) return 0.0f;
    float sum = 0.0f;
    for (float x : _lastCentroidX) sum += x;
    return sum / static_cast<float>(_lastCentroidX.size());
}

// Takes the map position as a fraction of 12 columns, lets the mapper turn it into a world x, and
// divides by the tile width. A world x of 480 with tiles 192 wide is column 2.5. The result is
// neither rounded nor clamped, so it can lie off the wall; without a mapper it is 0.
float BlueTileOrchestrator::ColumnOf(float mapPosition) const {
    const RadarDataPositionMapper* mapper = radarDataPositionMapper.Get();
    if (!mapper) return 0.0f;
    const Vector3 w = mapper->TranslateRadarToWorldPosition(Vector2(mapPosition / 12.0f, 0.0f));
    return w.x / _tileWidth;
}

// Velocity is measured on the fixed step because it is a difference between ticks, which would
// vary with the frame rate if it were taken in Update.
void BlueTileOrchestrator::FixedUpdate() {
    MapSource* map = presenceMap.Get();
    if (map && map->IsReady()) UpdateVelocity();
}

// Sets PresenceVelocity from either the radar's tracked point or a centroid computed from the
// presence map. Both take the earlier position minus the later one, so a positive x means the
// position value is falling.
void BlueTileOrchestrator::UpdateVelocity() {
    if (UseCentroidForVelocity) {
        const RadarData* radar = RadarData::radarData.Get();
        const Vector2 c = radar ? radar->temporalSpacialSmoothTracking : Vector2();
        // The velocity is a plain difference per tick: x going from 0.50 to 0.48 gives 0.02. It
        // stays zero until there is a previous point and the last frame found presence, so the
        // first sight of a viewer doesn't read as a jump.
        PresenceVelocity = foundPresence && LastCenteroid ? *LastCenteroid - c : Vector2();
        LastCenteroid = c;
        return;
    }
    if (_lastCentroidX.empty()) return;  // before Start
    const int frames = static_cast<int>(_lastCentroidX.size());
    // The slot after the current one holds the oldest value that will remain once this tick is
    // stored, taken frames - 1 ticks ago. With two slots that is the previous tick.
    const int next = (_curCentroidFrame + 1) % frames;
    float v = 0.0f;
    // Slots start at -1, which no stored centroid uses, so a negative value means the ring hasn't
    // filled yet. Velocity stays zero and 0 is stored for this tick.
    if (_lastCentroidX[static_cast<size_t>(next)] < 0.0f) {
        PresenceVelocity = Vector2();
    } else {
        v = PresenceCentroid();
        const float width = static_cast<float>(presenceMap->GetWidth());
        // The edge correction is looked up at the midpoint of the new centroid and the value about
        // to be overwritten, turned back into a map column. Centroids of 0.5 and 0.4 on a map 12
        // wide give 5.4, so column 5.
        const float centre =
            std::fabs(v + _lastCentroidX[static_cast<size_t>(_curCentroidFrame)]) * 0.5f * width;
        const int k = Mathf::RoundHalfEven(Mathf::Clamp(centre, 0.0f, width - 1.0f));
        const float f = EdgeCorrectionFactor(k);
        // The factor 0.02 / FixedDeltaTime expresses the movement per 0.02 seconds whatever the
        // tick length: at a 0.01 second tick the difference is doubled, so the same threshold
        // still fits.
        PresenceVelocity = Vector2(
            -f * (0.02f / Time::FixedDeltaTime()) * (v - _lastCentroidX[static_cast<size_t>(next)]), 0.0f);
    }
    // Written last, because the midpoint above still needs the old value in this slot.
    _lastCentroidX[static_cast<size_t>(_curCentroidFrame)] = v;
    _curCentroidFrame = next;
}

// Averages the column indexes, weighted by their corrected readings, and returns the result as a
// fraction of the map width. Readings of 2 in columns 3 and 5 of a 12-wide map give 16 / (4 * 12),
// about 0.33. Readings below ReactionMinDistance are dropped, so faint noise doesn't pull the
// centre.
float BlueTileOrchestrator::PresenceCentroid() {
    MapSource& map = *presenceMap;
    const int width = map.GetWidth();
    float s = 0.0f, m = 0.0f;
    for (int i = 0; i < width; ++i) {
        const float x = map.ReadValueInterpolated(static_cast<float>(i), 0.0f) * EdgeCorrectionFactor(i);
        if (x >= ReactionMinDistance) {
            s += x;
            m += x * static_cast<float>(i);
        }
    }
    // With no reading strong enough the sum is zero; returning 0 avoids dividing by it.
    return s < 1e-12f ? 0.0f : m / (s * static_cast<float>(width));
}

// The checks here are what let PresenceUpdate use presenceMap without testing it again.
void BlueTileOrchestrator::Update() {
    MapSource* map = presenceMap.Get();
    if (!_configured || !map || !map->IsReady()) return;
    if (!radarDataPositionMapper) return;  // reported at start
    PresenceUpdate();
    if (EnableSceneDepthScale || DepthStarScale) DepthUpdate();
}

// Works in three stages: is somebody there, which column are they at, and should a wave start. The
// first stage can end the frame early, so column and waves change only while presence is found,
// apart from the clearing after a long absence.
void BlueTileOrchestrator::PresenceUpdate() {
    MapSource& map = *presenceMap;
    const float now = Now();
    const int width = map.GetWidth();
    foundPresence = false;
    // Presence needs one reading at the threshold, but not before the warm-up has passed or before
    // the fixed step has stored a first centroid.
    if (LastCenteroid && now >= _startTime + interactionWarmup)
        for (int i = 0; i < width; ++i)
            if (map.ReadValue(i, 0) >= ambientPresenceThreshold) {
                foundPresence = true;
                break;
            }
    _curMaxPos = 0.0f;
    presentMapColumnMax = 0.0f;
    for (int i = 0; i < width; ++i) {
        const float value = map.ReadValue(i, 0);
        // The strict comparison keeps the lowest column among equal peaks. A map with no positive
        // value leaves both the peak and its position at 0.
        if (value > presentMapColumnMax) {
            presentMapColumnMax = value;
            _curMaxPos = static_cast<float>(i);
        }
    }
    const float w = static_cast<float>(width);
    // Squeezes the peak index toward the middle of the map, leaving a margin at both ends. On a
    // 12-wide map index 0 becomes 2, index 6 stays 6, and index 11 gives 9.33, rounded to 9.
    _curMaxPos = static_cast<float>(
        Mathf::RoundHalfEven(2.0f + (w - 4.0f) * Mathf::Clamp01(width > 0 ? _curMaxPos / w : 0.0f)));

    if (!foundPresence) {
        // A short dropout changes nothing: the last column is kept until
        // StateTimeBufferForPresence has passed. After that this block runs on each empty frame,
        // so the tiles stay reset and the wave timers keep restarting until somebody returns.
        if (now > _lastTimeHadPresence + StateTimeBufferForPresence) {
            _realPeakCol = _curPeakCol = -1.0f;
            PeakCol = -1;
            ResetAllTiles();
            _lastAmbientTime = now;
        }
        return;
    }
    if (ReactionMinDistance <= presentMapColumnMax && presentMapColumnMax <= ReactionMaxDistance) {
        // A peak outside the reaction range leaves the column where it was, though it still counts
        // as presence below. A negative current column means none is known, so it jumps straight
        // to the new one; otherwise it glides, at 10 columns a second by about 0.17 of a column in
        // a 1/60 second frame.
        _realPeakCol = ColumnOf(_curMaxPos);
        if (_curPeakCol < 0.0f)
            _curPeakCol = _realPeakCol;
        else
            // A negative speed would push the column away from the presence without end.
            _curPeakCol = Mathf::MoveTowards(_curPeakCol, _realPeakCol,
                                             std::max(ColumnMoveSpeed, 0.0f) * Time::DeltaTime());
        // Kept to a column just off either side of the wall, where a mapping gone wild still reads
        // as a column (a cast of one beyond the int range is undefined).
        PeakCol = static_cast<int>(Mathf::Clamp(_curPeakCol, -1.0f, static_cast<float>(_cols)));
    }
    _lastTimeHadPresence = now;

    if (EnableWave) {
        if (AmbientLeaveWave && now > _lastAmbientTime + WaveIntervalMin) {
            // Set to the largest float so the test above can't pass again until an absence puts a
            // real time back: one such wave for each arrival.
            _lastAmbientTime = std::numeric_limits<float>::max();
            TiggerBidirectionalWave(_curMaxPos);
            // The wave itself schedules the focus spin for twice this interval; this shorter wait
            // brings it back sooner.
            StartRoutine(deferedFocusSpinOn(WaveIntervalMin));
        }
        if (PresenceVelocityWave) {
            if (PresenceWaveBidirectional) {
                // Called on each frame with presence; the interval test inside is what limits how
                // often a wave starts.
                TiggerBidirectionalWave(_curMaxPos);
            } else {
                const float threshold =
                    UseCentroidForVelocity ? PresenceVelocityThreshold : PresenceVelocityNoCentroidThreshold;
                const RadarMotionMonitor* monitor = motionMonitor.Get();
                // Without a motion monitor the viewer counts as moving, and the velocity threshold
                // alone decides.
                if ((!monitor || !monitor->IsStill()) && std::fabs(PresenceVelocity.x) > threshold)
                    TiggerSingleDirectionalWave(_curMaxPos);
            }
            const float guide = ColumnOf(_curMaxPos);
            // The first waves are given the newest viewer column each frame, not just at their
            // start, so a running guided wave can use it.
            if (TileWaveBase* wave = FirstWaveLeft.Get()) wave->setGuidePos(guide);
            if (TileWaveBase* wave = FirstWaveRight.Get()) wave->setGuidePos(guide);
        }
    }
    MapSource* velocity = velocityMap.Get();
    // A missing or unready velocity map reads as 0, which is not below the default threshold of
    // -6. This test stands outside EnableWave, so a strong enough reading starts a wave even with
    // that switch off.
    const float m = velocity && velocity->IsReady() ? velocity->ReadBinMinValue() : 0.0f;
    if (m < VelocityThreshold) TiggerBidirectionalWave(_curMaxPos);
}

int BlueTileOrchestrator::ClampColumn(int col) const {
    // The inner max keeps the range valid when there are no columns: it becomes 0 to 0.
    return Mathf::Clamp(col, 0, std::max(_cols - 1, 0));
}

// Starts a side's first wave from the last row and queues its second after a delay. A guided wave
// gets the initial, minimum and maximum speed factors; an unguided one gets the minimum for both
// limits, so it has no range to vary in.
void BlueTileOrchestrator::StartWaveOn(const std::vector<Handle<TileWaveBase>>& operators, int col, float p,
                                       bool guided, Vector2Int dir) {
    if (operators.empty()) return;
    if (TileWaveBase* first = operators[0].Get()) {
        if (guided)
            first->startWave(_rows - 1, col, p, true, WaveInitSpeedFactor, WaveMinSpeedFactor,
                             WaveMaxSpeedFactor, dir);
        else
            first->startWave(_rows - 1, col, p, false, 0.0f, WaveMinSpeedFactor, WaveMinSpeedFactor, dir);
    }
    if (operators.size() > 1)
        if (TileWaveBase* second = operators[1].Get(); second && second->isObjectEnabled())
            StartRoutine(SecondWave(operators[1], _rows - 1, col, p, dir));
}

// Sends waves outward both ways from the viewer's column. One side's timer having run out is
// enough, so this can follow a recent one-way wave; both timers then restart together.
void BlueTileOrchestrator::TiggerBidirectionalWave(float p) {
    const float now = Now();
    if (!(now > _lastWaveTimeLeft + WaveIntervalMin || now > _lastWaveTimeRight + WaveIntervalMin)) return;
    // Focus spin is held off so that it doesn't compete with the wave for the tiles, and comes
    // back when the routine started below ends.
    _focusSpinOn = false;
    _lastWaveTimeLeft = _lastWaveTimeRight = now;
    // A zoomed wall puts the viewer's column past the grid; a wave starts at its nearest column.
    const int col = ForceLeftStart ? 0 : ClampColumn(static_cast<int>(ColumnOf(p)));
    // A side with no tiles beyond the start gets no wave: column 0 starts just the right one, the
    // last column just the left one.
    if (col >= 1) StartWaveOn(_waveOperatorsLeft, col, p, false, Vector2Int(-1, 0));
    if (col < _cols - 1) StartWaveOn(_waveOperatorsRight, col, p, false, Vector2Int(1, 0));
    StartRoutine(deferedFocusSpinOn(2.0f * WaveIntervalMin));
}

// Starts a guided wave on one side, chosen by the sign of the velocity. Each side has its own
// timer, so a viewer who turns round can set off the other side at once.
void BlueTileOrchestrator::TiggerSingleDirectionalWave(float p) {
    const bool right = PresenceVelocity.x > 0.0f;
    float& timer = right ? _lastWaveTimeRight : _lastWaveTimeLeft;
    const float now = Now();
    if (!(now > timer + WaveIntervalMin)) return;
    timer = now;
    // Rounds to the nearest column, where the two-way wave truncates: 4.6 is column 5 here and 4
    // there.
    const int col = ClampColumn(Mathf::RoundHalfEven(ColumnOf(p)));
    StartWaveOn(right ? _waveOperatorsRight : _waveOperatorsLeft, col, p, true,
                right ? Vector2Int(-1, 0) : Vector2Int(1, 0));
}

// The arguments are taken by value because the coroutine outlives the call that started it. The
// start column is therefore the first wave's, even if the viewer has moved on since.
Routine BlueTileOrchestrator::SecondWave(Handle<TileWaveBase> wave, int row, int col, float p,
                                         Vector2Int dir) {
    co_await WaitSeconds(SecondWaveInterval);
    // The wave may have been destroyed during the wait, so the handle is resolved again here.
    if (TileWaveBase* w = wave.Get())
        w->startWave(row, col, p, false, 0.0f, WaveMinSpeedFactor, WaveMinSpeedFactor, dir);
}

// Waits are not cancelled by a later wave, so when several overlap, the first to end switches the
// spin back on.
Routine BlueTileOrchestrator::deferedFocusSpinOn(float waitTime) {
    co_await WaitSeconds(waitTime);
    _focusSpinOn = true;
}

void BlueTileOrchestrator::ResetAllTiles() {
    // Restarting both timers makes a returning viewer wait at least WaveIntervalMin from the last
    // reset before a wave can start.
    _lastWaveTimeLeft = _lastWaveTimeRight = Now();
    for (const Handle<TileControllerBase>& tile : _tiles)
        if (TileControllerBase* t = tile.Get())
            if (ITileAnimator* animator = t->GetTileAnimator()) animator->ResetAll();
}

// Ticks the zoom while the depth controller is moving, the monitor reports a depth change and the
// viewer isn't moving sideways too fast; walking past the wall should not zoom it. Without a
// controller or monitor no new movement is taken up.
void BlueTileOrchestrator::DepthUpdate() {
    if (!_depthScaleStateMachine) return;
    IAnimatorController* controller = _depthScaleController.Get();
    const RadarMotionMonitor* monitor = motionMonitor.Get();
    if (controller && std::fabs(controller->GetSpeed()) > 0.000001f && monitor && monitor->IsDepthChange() &&
        std::fabs(PresenceVelocity.x) <= _depthMoveParallelSpeedThreshold) {
        _depthScaleStateMachine->Tick();
        return;
    }
    // A transition already under way is carried on even when the viewer stops, so the wall doesn't
    // halt between two states.
    if (_depthScaleStateMachine->IsOnTransition()) _depthScaleStateMachine->Tick();
}

// Moves the mapper to suit the fully zoomed wall, working from the placement saved in Start. With
// scale 2, a saved x of 0 and a scale point of 1920, px is (1920 - 960) / 2 = 480, and the origin
// passed on is 480 * 2 = 960.
void BlueTileOrchestrator::ScaleUpRadarMapper() {
    RadarDataPositionMapper* mapper = radarDataPositionMapper.Get();
    if (!mapper) return;
    const float s = _approachEndScale;
    const Vector2 q = _initialRadarDataScalePoint;
    const Vector3 o = _initialRadarDataPosition;
    const float px = o.x + (q.x - q.x / s) * 0.5f;
    const float py = o.y + (q.y - q.y / s) * 0.5f;
    mapper->GetTransform().SetLocalPosition(Vector3(px, py, o.z));
    mapper->UpdateOrigin(Vector3(px * s, py * s, o.z));
}

// Undoes ScaleUpRadarMapper by restoring both the position and the origin saved in Start;
// restoring one alone would leave the two out of step.
void BlueTileOrchestrator::ResetRadarMapper() {
    RadarDataPositionMapper* mapper = radarDataPositionMapper.Get();
    if (!mapper) return;
    mapper->GetTransform().SetPosition(_initialRadarDataPosition);
    mapper->UpdateOrigin(_initialRadarDataPosition);
}

}  // namespace ambient
