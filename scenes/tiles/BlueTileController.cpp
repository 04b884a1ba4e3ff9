/*
 * Turns and scales one tile of a grid by what the shared orchestrator reports. Two motions share
 * the tile's rotation: wave flips, requested by a pose change followed by a trigger and advanced
 * at the fixed step, and a spin driven by moving presence, which winds back to the rest angle
 * afterwards. While a flip runs, the spin steps, the focus scaling and new flip requests return
 * early. Initialising has to come first, since updates and triggers do nothing before it. Spinning
 * and winding down each keep the other's starting time up to date, so one can take over from the
 * other at a matching point.
 */
#include "scenes/tiles/BlueTileController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/BlueTileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(BlueTileController,
                           [](auto& t) { t.Field("spriteColors", &BlueTileController::spriteColors); });

namespace {
const Vector3 VIEWER_AXIS(0.0f, 0.0f, 1.0f);
constexpr float REST_RETURN_SPEED = 480.0f;  // degrees per second, after the zoom moved the rest angle

Quaternion AboutViewerAxis(float degrees) {
    return Quaternion::AngleAxis(degrees, VIEWER_AXIS);
}
// Rotate-toward that lands on the target inside the dot tolerance; a negative step turns away.
Quaternion TurnToward(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    // The dot product is the cosine of half the angle, so this tolerance is about 0.16 degrees.
    if (Quaternion::Dot(from, to) > 0.999999f) return to;
    const float angle = Quaternion::Angle(from, to);
    // Guards the division below.
    if (angle == 0.0f) return to;
    // The cap at 1 prevents overshoot. There is no lower cap: a negative step gives a negative
    // fraction, which the unclamped slerp follows away from the target.
    return Quaternion::SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
float Now() {
    return static_cast<float>(Time::Now());
}
}  // namespace

float BlueTileController::Ease(float t) {
    // Past its end a flip is done: a duration far below the step (1e-30 from a package) gives ratios
    // whose cubic overflows (inf - inf) or turns negative, which would leave the tile NaN or back at
    // its start.
    t = Mathf::Clamp01(t);
    const float u = 1.0f - t;
    // A cubic Bezier with the values 0, 0.06, 0.42 and 1, so it starts slowly: t = 0.5 gives
    // 0.0225 + 0.1575 + 0.125 = 0.305.
    return 3.0f * u * u * t * 0.06f + 3.0f * u * t * t * 0.42f + t * t * t;
}

Quaternion BlueTileController::Rotation() const {
    return GetTransform().LocalRotation();
}

void BlueTileController::SetRotation(const Quaternion& q) {
    GetTransform().SetLocalRotation(q);
}

void BlueTileController::Initialise() {
    _initialized = true;
    _isOnAnimation = false;
    Transform* star = GetTransform().Find("tileStar");
    _starTransform = star;
}

void BlueTileController::Configure(bool, const SceneObject*, Quaternion, int row, int col, int width,
                                   int height) {
    Initialise();
    tileRow = row;
    tileCol = col;
    tileWidth = static_cast<float>(width);
    tileHeight = static_cast<float>(height);
    // Tiles on the same diagonal share a colour: with 3 colours, row 2 and column 5 give 7 % 3 =
    // 1. The check for an empty list also prevents a modulo by zero.
    if (_starTransform && !spriteColors.empty())
        if (Transform* container = _starTransform->Find("spriteContainer"))
            if (auto* sprite = container->GetSceneObject().GetComponent<SpriteRenderer>())
                sprite->SetColor(spriteColors[static_cast<size_t>(row + col) % spriteColors.size()]);
    _isOnAnimation = false;
    _isStartState = true;
}

// The rotation found here is the reference for everything later: flips go between it and a quarter
// turn from it, and the rest angle is measured from it.
void BlueTileController::Start() {
    const Quaternion current = Rotation();
    _sourceRotation = _targetRotation = _initRotation = _originRotation = _startRotation = current;
    _endRotation = _startRotation * AboutViewerAxis(-90.0f);
    _sourceAnimScale = _targetAnimScale = Vector3(0.5f, 0.5f, 1.0f);
    _isOnAnimation = false;
    _columnSpinSpeed = 0.0f;
}

// The pose change has to come before this call: once the flag is set, SwitchState and
// SetStartPosition return without effect.
void BlueTileController::trigger(float duration) {
    if (!_initialized || _isOnAnimation) return;
    _animElapsedTime = 0.0f;
    _isOnAnimation = true;
    _animDuration = duration;
}

// A wave's request is a pose change and a trigger; while a flip runs the trigger is dropped, so the
// pose change is dropped with it (two waves meeting at a tile would otherwise turn the running flip
// around mid-way: a quarter-turn jump, then the flip back).
void BlueTileController::SwitchState(int) {
    if (_isOnAnimation) return;
    if (_starTransform) _sourceAnimScale = _starTransform->LocalScale();
    _targetAnimScale = Vector3(_maxAnimScale, _maxAnimScale, 1.0f);
    // Flips alternate: the first goes from the start pose to the end pose, the next one back.
    _sourceRotation = _isStartState ? _startRotation : _endRotation;
    _targetRotation = _isStartState ? _endRotation : _startRotation;
    _isStartState = !_isStartState;
}

void BlueTileController::SetStartPosition() {
    if (_isOnAnimation) return;
    _sourceRotation = Rotation();
    _targetRotation = Rotation() * AboutViewerAxis(-90.0f);
    if (_starTransform) _sourceAnimScale = _starTransform->LocalScale();
    _targetAnimScale = Vector3(_maxAnimScale, _maxAnimScale, 1.0f);
    _isStartState = true;
}

void BlueTileController::ResetAll() {
    _sourceRotation = Rotation();
    if (const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get()) {
        _targetRotation = RestTarget(*o);
        if (_starTransform)
            _starTransform->SetLocalScale(Vector3(o->InitGlobalScale, o->InitGlobalScale, 1.0f));
    }
    _isStartState = true;
}

// The angle the tile returns to when it is not spinning; it shifts whenever the zoom changes the
// orchestrator's offset.
Quaternion BlueTileController::RestTarget(const BlueTileOrchestrator& o) const {
    return _initRotation * AboutViewerAxis(o.OriginAngleDelta);
}

// Takes the largest of three samples, at the centre and near both edges, so a peak off the tile's
// centre still counts. A width of 100 at scale 1 samples at x - 45, x and x + 45. Without a depth
// map the result is 0.
float BlueTileController::SampleDepth(const BlueTileOrchestrator& o) const {
    MapSource* map = o.depthMap.Get();
    if (!map) return 0.0f;
    const float offset = 0.45f * tileWidth * o.GetDepthScale().x;
    const float x = GetTransform().Position().x;
    return std::max({map->ReadValueAtWorldPositionInterpolated(Vector3(x - offset, 500.0f, 0.0f)),
                     map->ReadValueAtWorldPositionInterpolated(Vector3(x, 500.0f, 0.0f)),
                     map->ReadValueAtWorldPositionInterpolated(Vector3(x + offset, 500.0f, 0.0f))});
}

// The depth must lie within the reaction range, ends included, and also close to the column
// maximum. With a range of 0.2 to 0.9, a maximum of 0.8 and a peak distance of 0.1, a depth of
// 0.75 has focus and 0.6 does not.
bool BlueTileController::HasFocus(const BlueTileOrchestrator& o, float sampleDepth, float maxDepth) const {
    return o.ReactionMinDistance <= sampleDepth && sampleDepth <= o.ReactionMaxDistance &&
           sampleDepth >= maxDepth - o.ReactionMaxDistanceToPeak;
}

void BlueTileController::Update() {
    // Without an orchestrator there is no tuning to follow; the tile holds its pose.
    const BlueTileOrchestrator* orchestrator = BlueTileOrchestrator::Instance.Get();
    if (!orchestrator || !_initialized) return;
    const BlueTileOrchestrator& o = *orchestrator;
    MapSource* presence = o.presenceMap.Get();
    if (!presence || !presence->IsReady() || Time::Now() < o.interactionWarmup) return;
    const float now = Now();
    const float dt = Time::DeltaTime();

    const float maxDepth = o.presentMapColumnMax;
    float sampleDepth = 0.0f;
    bool focus = false;
    if (o.PresenceVelocityFocus || !o.CenteredFocus) {
        sampleDepth = SampleDepth(o);
        focus = HasFocus(o, sampleDepth, maxDepth);
    } else {
        focus = tileCol == o.PeakCol;
    }

    if (o.EnableWave) {
        if (focus) {
            const float numerator = maxDepth - sampleDepth;
            const float denominator = maxDepth - o.ReactionMaxDistanceToPeak;
            // A peak exactly at the focus band's width leaves no range: at the peak or beyond it.
            const float ratio =
                denominator == 0.0f ? (numerator <= 0.0f ? 0.0f : 1.0f) : numerator / denominator;
            // Ratio 0 gives the full 0.75 and ratio 1 or more gives 0.5, the size without focus;
            // 0.4 gives 0.65.
            const float s = 0.75f - 0.25f * Mathf::Clamp01(ratio);
            _targetScale = Vector3(s, s, 1.0f);
            _lastTimeHadFocusScale = now;
        } else if (now > _lastTimeHadFocusScale + o.StateTimeBufferForFocusChange) {
            // Shrinks only after focus has been gone for the buffer time, so a short dropout does
            // not make the star flicker.
            _targetScale = Vector3(0.5f, 0.5f, 1.0f);
        }
        if (o.EnableFocusScale) FocusScaleStep(o);
    }

    if (!o.isFocusSpinOn()) return;

    const Quaternion rest = RestTarget(o);
    // `_originRotation` holds the rest pose last reached. When the zoom moves the rest angle the
    // two differ, and the tile turns there before any spinning resumes; a shift of 90 degrees
    // takes 90 / 480, about 0.19 seconds.
    if (Quaternion::Dot(rest, _originRotation) <= 0.999999f) {
        const Quaternion turned = TurnToward(Rotation(), rest, REST_RETURN_SPEED * dt);
        SetRotation(turned);
        _originRotation = turned;
    } else {
        const RadarMotionMonitor* monitor = o.motionMonitor.Get();
        const bool moving = (!monitor || !monitor->IsStill()) &&
                            std::fabs(o.PresenceVelocity.x) > o.PresenceVelocityThreshold;
        // The spin goes on for a buffer time after the last frame with both focus and movement,
        // which bridges short gaps.
        if ((focus && moving) || now <= _lastTimeHadFocusSpin + o.StateTimeBufferForChange) {
            ColumnSpinStep(o, now);
            const float k =
                std::min((_columnSpinSpeed / o.ResetSpinSpeed) * (_columnSpinSpeed / o.ResetSpinSpeed), 1.0f);
            // Backdates the wind-down to suit the current speed. At the reset speed or above k is
            // 1 and the whole duration lies ahead; at half of it k is 0.25, so three quarters
            // count as already past.
            _columnSpinStopInitTime = now - (1.0f - k) * o.EndSpinDuration;
            // Refreshed on every spinning frame, so the values of the last one are where
            // ResetSpinStep starts from.
            _startResetAngleDist = DegreeDifference(o).second;
            _startResetAngleSpeed = _columnSpinSpeed;
            _startResetAngleTime = now;
        } else {
            ResetSpinStep(o, now);
            const float r = _columnSpinSpeed / o.SpinSpeedInDegree;
            const float k = std::min(r * r, 1.0f);
            // The mirror of the backdating above: from rest the spin-up starts at its beginning,
            // while at half the spin speed a quarter of it counts as done.
            _columnSpinStartTime = now - k * o.StartSpinDuration;
        }
        if (focus && moving) _lastTimeHadFocusSpin = now;
    }

    // Comes last, so when enabled it replaces the scale FocusScaleStep set in this frame.
    if (o.DepthStarScale && _starTransform)
        _starTransform->SetLocalScale(Vector3(o.GlobalScale, o.GlobalScale, 1.0f));
}

void BlueTileController::FocusScaleStep(const BlueTileOrchestrator& o) {
    if (_isOnAnimation || !_starTransform) return;
    _starTransform->SetLocalScale(
        Vector3::MoveTowards(_starTransform->LocalScale(), _targetScale, o.ScaleSpeed * Time::DeltaTime()));
}

void BlueTileController::ColumnSpinStep(const BlueTileOrchestrator& o, float now) {
    if (_isOnAnimation) return;
    // A duration of zero or less counts as finished, which avoids dividing by it.
    const float u = o.StartSpinDuration > 0.0f
                        ? Mathf::Clamp01((now - _columnSpinStartTime) / o.StartSpinDuration)
                        : 1.0f;
    _columnSpinSpeed = o.SpinSpeedInDegree * Mathf::Clamp01(o.SpinStartEasing.Evaluate(u));
    // The direction is chosen when there is none yet, and after that only changes while the
    // presence is fast enough, so small wobbles do not reverse a spin.
    if (std::fabs(_spinDirection) <= 1e-12f ||
        std::fabs(o.PresenceVelocity.x) > o.PresenceVelocityRedirThreshold)
        _spinDirection = o.PresenceVelocity.x > 0.0f ? 1.0f : -1.0f;
    SetRotation(Rotation() * AboutViewerAxis(_spinDirection * _columnSpinSpeed * Time::DeltaTime()));
}

// Returns the degrees left to the rest angle in the current spin direction, and the sign
// TurnToward needs to go that way. If the tile spins forward and rest lies 30 degrees behind, d is
// -30 and the result is 330 with -1: it turns away from the target and comes round to it.
std::pair<float, float> BlueTileController::DegreeDifference(const BlueTileOrchestrator& o) const {
    const float c = Rotation().EulerAngles().z;
    const float i = _initRotation.EulerAngles().z;
    float d = (i + o.OriginAngleDelta) - c;
    // Brings the difference into one turn, then into -180 to 180: -340 becomes 20, and 200 becomes
    // -160.
    d = Mathf::Clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (_spinDirection * d < 0.0f) return {360.0f - std::fabs(d), -1.0f};
    return {std::fabs(d), 1.0f};
}

void BlueTileController::RefreshSpinDownThreshold(const BlueTileOrchestrator& o) {
    // The sum of 1000 trapezoids is kept while the duration stays the same; a negative total
    // forces a new one.
    if (_resetDegreeTotal >= 0.0f && std::fabs(o.EndSpinDuration - _currentEndSpinDuration) <= 1e-12f) return;
    constexpr int STEPS = 1000;
    const float h = o.EndSpinDuration / STEPS;
    float total = 0.0f;
    for (int k = 0; k < STEPS; ++k)
        total += h * 0.5f *
                 (o.SpinEndEasing.Evaluate(h * static_cast<float>(k)) +
                  o.SpinEndEasing.Evaluate(h * static_cast<float>(k + 1)));
    _resetDegreeTotal = total;
    _currentEndSpinDuration = o.EndSpinDuration;
}

void BlueTileController::ResetSpinStep(const BlueTileOrchestrator& o, float now) {
    if (_isOnAnimation) return;
    RefreshSpinDownThreshold(o);
    const auto [a, dir] = DegreeDifference(o);
    if (std::fabs(a) <= 1e-12f) {
        // Clearing the direction lets the next spin take its own from the presence's movement.
        _spinDirection = 0.0f;
        _columnSpinSpeed = 0.0f;
        return;
    }
    // Further from rest than the threshold, the tile turns at constant speed; the slowing down
    // below applies only within it.
    if (a > _resetDegreeTotal) {
        _columnSpinSpeed = o.ResetSpinSpeed;
    } else {
        const float u = o.EndSpinDuration > 0.0f
                            ? Mathf::Clamp01((now - _columnSpinStopInitTime) / o.EndSpinDuration)
                            : 1.0f;
        const float e = Mathf::Clamp01(o.SpinEndEasing.Evaluate(u));
        const float eased = o.ResetSpinSpeed * (1.0f - e);
        const float speed = std::fabs(_startResetAngleSpeed);
        if (speed == 0.0f) {
            // Reset or zoomed while resting: no spin to wind down from, only the slowest approach.
            _columnSpinSpeed = o.MinAdjustDistanceAngleSpeed;
        } else {
            const float T = 3.0f * std::cbrt(std::fabs(_startResetAngleDist)) / speed;
            const float r = Mathf::Clamp(T - (now - _startResetAngleTime), 0.0f, T);
            // Falls with the square of the time left and reaches zero at T. A distance of 27 and a
            // speed of 9 give T = 1, and after 0.5 the speed is 9 * 0.25 = 2.25.
            const float cubic = speed * r * r;
            // The slower of the two curves wins, but the minimum keeps the tile moving; at zero
            // speed it would stop short of its rest angle.
            _columnSpinSpeed = std::max(std::min(eased, cubic), o.MinAdjustDistanceAngleSpeed);
        }
    }
    SetRotation(TurnToward(Rotation(), RestTarget(o), dir * _columnSpinSpeed * Time::DeltaTime()));
}

void BlueTileController::FixedUpdate() {
    const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get();
    if (!o || !o->EnableWave) return;
    const float step = Time::FixedDeltaTime();
    if (_isOnAnimation && _animElapsedTime < _animDuration) {
        _animElapsedTime += step;
        const float t = Mathf::Clamp01(Ease(_animElapsedTime / _animDuration));
        SetRotation(Quaternion::Lerp(_sourceRotation, _targetRotation, t));
    }
    if (o->StarScaleOnWave && _isOnAnimation && _animElapsedTime < _animDuration && _starTransform) {
        _animElapsedTime += step;
        // The star goes to the target scale in the first half and back in the second. At exactly h
        // the first branch reaches Ease(1) = 1, so the halves meet at the target scale.
        const float h = _animDuration / 2.0f;
        if (_animElapsedTime <= h)
            _starTransform->SetLocalScale(Vector3::Lerp(_sourceAnimScale, _targetAnimScale,
                                                        Mathf::Clamp01(Ease(_animElapsedTime / h))));
        else
            _starTransform->SetLocalScale(Vector3::Lerp(_targetAnimScale, _sourceAnimScale,
                                                        Mathf::Clamp01(Ease((_animElapsedTime - h) / h))));
    }
    // Releases the tile: new flips, the spin steps and the focus scaling wait for this flag to
    // clear.
    if (_isOnAnimation && _animDuration <= _animElapsedTime) _isOnAnimation = false;
}

}  // namespace ambient
