/*
 * Keeps a scene populated with butterflies and lets the sensed presence of visitors disturb them.
 * A routine started at the end of Start spawns them while the count is below its limit and
 * activity is low, and a leaving butterfly triggers one extra attempt after a delay. Each frame,
 * presence and its gradient are sampled at the disturbable objects, and the overall activity that
 * holds back spawning is updated. The butterfly, disturbable and subscription lists describe the
 * same live butterflies, so spawning and despawning must change them together.
 */
#include "scenes/butterflies/ButterflySceneDirector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "radar/RadarDataAccessor.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ColumnPresenceAggregator.h"
#include "scenes/butterflies/FlowerDisturbable.h"
#include "scenes/butterflies/LandingSpot.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(ButterflySceneDirector, [](auto& t) {
    using D = ButterflySceneDirector;
    t.Field("_butterflyParent", &D::_butterflyParent)
        .Field("_spawnArcCenter", &D::_spawnArcCenter)
        .Field("_despawnArcCenter", &D::_despawnArcCenter)
        .Field("_settings", &D::_settings)
        .Field("_overallActivity", &D::_overallActivity)
        .Field("_useDebugRadar", &D::_useDebugRadar)
        .Field("_debugOverallActivity", &D::_debugOverallActivity)
        .Field("_debugDisturbancePresenceValue", &D::_debugDisturbancePresenceValue)
        .Field("_debugDisturbanceGradientMagnitude", &D::_debugDisturbanceGradientMagnitude);
});

namespace {

// m per unit of time: a time that is not positive makes the change at once.
float RateOf(float dt, float time) {
    // A step of 0.02 s with a time of 0.5 s gives 0.04, so a full change from 0 to 1 takes 0.5 s.
    // An infinite step reaches the goal in one move.
    return time > 0.0f ? dt / time : std::numeric_limits<float>::infinity();
}

}  // namespace

ButterflySceneDirector::ButterflySceneDirector() = default;
ButterflySceneDirector::~ButterflySceneDirector() = default;

// Picks a random point on an upright, curved band around the centre, leaving out a gap of deadzone
// degrees in the middle.
Vector3 ButterflySceneDirector::ArcPoint(const SceneObject* centre, float radius, float height, float angle,
                                         float deadzone, float bias) {
    // The bias counts only by its sign: a negative one keeps u in the upper half, the positive
    // angles, and a positive one in the lower half. Zero allows both sides.
    const float lo = bias < 0.0f ? 0.5f : 0.0f;
    const float hi = bias > 0.0f ? 0.5f : 1.0f;
    const float u = lo + (hi - lo) * Random::Value();
    // Each half of u covers one side of the gap: with an angle of 120 and a deadzone of 40, u =
    // 0.25 gives -40 degrees and u = 0.75 gives 40.
    const float theta = u < 0.5f ? Mathf::Lerp(-deadzone / 2.0f, -angle / 2.0f, 2.0f * u)
                                 : Mathf::Lerp(deadzone / 2.0f, angle / 2.0f, 2.0f * u - 1.0f);
    const float y = Random::Range(-height / 2.0f, height / 2.0f);
    const float rad = theta * Mathf::Deg2Rad;
    // Angle 0 lies along the centre's local z axis, and positive angles turn towards x.
    const Vector3 local(radius * std::sin(rad), y, radius * std::cos(rad));
    // Without a centre object the local point is returned as it is, around the origin.
    return centre ? centre->GetTransform().TransformPoint(local) : local;
}

Vector3 ButterflySceneDirector::GetSpawnPosition(float bias) const {
    const ButterflySceneSettings& s = *_settings;
    return ArcPoint(_spawnArcCenter.Get(), s.SpawnArcRadius, s.SpawnArcHeight, s.SpawnArcAngle,
                    s.SpawnArcDeadzone, bias);
}

Vector3 ButterflySceneDirector::GetDespawnPosition(float bias) const {
    const ButterflySceneSettings& s = *_settings;
    return ArcPoint(_despawnArcCenter.Get(), s.DespawnArcRadius, s.DespawnArcHeight, s.DespawnArcAngle,
                    s.DespawnArcDeadzone, bias);
}

void ButterflySceneDirector::Start() {
    // The later code reads the settings unchecked, so a default record stands in when none was
    // assigned.
    if (!_settings) _settings = std::make_shared<ButterflySceneSettings>();
    // The template is chosen once here, so butterflies spawned later all come from the same one.
    const auto& options = _settings->ButterflyPrefabOptions;
    if (options.empty())
        Log::Warning(fmt::format(
            "ButterflySceneDirector on '{}': ButterflyPrefabOptions is empty; no butterflies will come.",
            Name()));
    else
        _butterflyPrefab = options[static_cast<size_t>(Random::Range(0, static_cast<int>(options.size())))];
    _columnPresenceAggregator = GetComponentInChildren<ColumnPresenceAggregator>(true);
    for (LandingSpot* spot : GetRuntime().FindObjectsOfType<LandingSpot>()) {
        // A landing spot goes into both lists: butterflies are given it as a place to land, and
        // visitors can disturb it.
        _landingPositions.emplace_back(spot);
        _disturbables.push_back({spot, Handle<Component>(spot)});
    }
    for (FlowerDisturbable* flower : GetRuntime().FindObjectsOfType<FlowerDisturbable>())
        _disturbables.push_back({flower, Handle<Component>(flower)});
    // Said once here; TryToSpawnOnce keeps to the limit quietly, as the record may change while running.
    LimitCount("ButterflySceneSettings", "ButterflyCount", _settings->ButterflyCount, 0, MAX_BUTTERFLIES);
    _disturbables.reserve(_disturbables.size() + 64);
    _butterflies.reserve(64);
    _subscriptions.reserve(64);
    // Started last, since spawning needs the template and the landing positions gathered above.
    StartRoutine(SpawnRoutine());
}

void ButterflySceneDirector::Update() {
    // Runs ahead of the warm-up test, so the debug value already moves while the scene is still
    // held back.
    if (_useDebugRadar) _horizontal.Update(Time::DeltaTime());
    if (Time::Now() < _settings->AnimationWarmup) return;
    HandleDisturbables();
    UpdateOverallActivity();
}

void ButterflySceneDirector::HandleDisturbables() {
    ColumnPresenceAggregator* aggregator = _columnPresenceAggregator.Get();
    // The size is read again on each pass, so the index stays in range if a disturbance removes
    // entries from the list.
    for (size_t i = 0; i < _disturbables.size(); ++i) {
        const Disturbable& entry = _disturbables[i];
        // The handle must be tested before the plain interface pointer is used, because that
        // pointer cannot tell that its component is gone.
        if (!entry.component) continue;
        IDisturbable* d = entry.disturbable;
        if (!d->CanDisturb()) continue;
        const Vector3 p = d->Position();
        // Without an aggregator the presence is 0, so a positive threshold leaves everything
        // undisturbed.
        const float presence = _useDebugRadar
                                   ? _debugDisturbancePresenceValue
                                   : (aggregator ? aggregator->SampleValue(Vector2(p.x, p.y)) : 0.0f);
        if (presence < _settings->DisturbancePresenceThreshold) continue;
        const float g = _useDebugRadar ? -(_horizontal.Value() * _debugDisturbanceGradientMagnitude)
                                       : (aggregator ? aggregator->SampleGradient(Vector2(p.x, p.y)) : 0.0f);
        // The object receives the negated gradient, pointing away from rising presence. The debug
        // path negates twice: a value of 0.5 with magnitude 2 gives g = -1 and a disturbance of 1.
        d->Disturb(-g);
    }
}

void ButterflySceneDirector::UpdateOverallActivity() {
    float raw = _debugOverallActivity;
    if (!_useDebugRadar) {
        const RadarDataAccessor* accessor = RadarDataAccessor::Instance.Get();
        raw = accessor ? accessor->GetMax(DataArray::DepthSpacialSmoothed) : 0.0f;
    }
    const float target = Mathf::Clamp01(_settings->OverallActivityResponseCurve.Evaluate(raw));
    const float dt = Time::DeltaTime();
    // Activity rises towards the target but falls towards 0; once it has dropped below the target,
    // the rising branch takes over again.
    if (target > _overallActivity)
        _overallActivity =
            Mathf::MoveTowards(_overallActivity, target, RateOf(dt, _settings->OverallActivityAttackTime));
    else
        _overallActivity =
            Mathf::MoveTowards(_overallActivity, 0.0f, RateOf(dt, _settings->OverallActivityDecayTime));
}

// Refuses during the warm-up, at the limit, while activity is above the threshold, or without a
// template. MAX_BUTTERFLIES caps whatever count the caller passes.
bool ButterflySceneDirector::TryToSpawnOnce(int maxCount) {
    if (Time::Now() < _settings->AnimationWarmup) return false;
    if (static_cast<int>(_butterflies.size()) >= std::min(maxCount, MAX_BUTTERFLIES)) return false;
    if (_overallActivity > _settings->ButterflySpawnActivityThreshold) return false;
    if (!_butterflyPrefab) return false;
    SpawnButterfly();
    return true;
}

void ButterflySceneDirector::SpawnButterfly() {
    const Vector3 position = GetSpawnPosition(0.0f);
    const Quaternion rotation = Quaternion::Euler(0.0f, static_cast<float>(Random::Range(0, 360)), 0.0f);
    SceneObject* copy =
        GetRuntime().Instantiate(*_butterflyPrefab.Get(), position, rotation, _butterflyParent.Get());
    ButterflyBehavior* butterfly = copy ? copy->GetComponentInChildren<ButterflyBehavior>(true) : nullptr;
    if (!butterfly) {
        Log::Warning(fmt::format(
            "ButterflySceneDirector on '{}': the butterfly template has no ButterflyBehavior.", Name()));
        // The copy already exists in the scene, so it is destroyed; otherwise an object that no
        // list knows would stay behind.
        if (copy) GetRuntime().Destroy(copy);
        return;
    }
    // The butterfly asks for its exit through the callback, so the point is drawn when it is
    // needed, with the bias it passes then.
    butterfly->Initialize(_landingPositions,
                          [this](ButterflyBehavior&, float bias) { return GetDespawnPosition(bias); });
    // The ids returned by Add are kept so that each handler can be removed later.
    Subscriptions s{butterfly, 0, 0};
    s.leave = butterfly->OnLeave.Add([this](ButterflyBehavior* b) { OnButterflyLeave(b); });
    s.despawn = butterfly->OnDespawn.Add([this](ButterflyBehavior* b) { OnButterflyDespawn(b); });
    _subscriptions.push_back(s);
    _disturbables.push_back({butterfly, Handle<Component>(butterfly)});
    _butterflies.push_back(butterfly);
}

// The pointer leads into the vector and holds only until an entry is added or erased.
ButterflySceneDirector::Subscriptions* ButterflySceneDirector::FindSubscriptions(
    ButterflyBehavior* butterfly) {
    for (Subscriptions& s : _subscriptions)
        if (s.butterfly == butterfly) return &s;
    return nullptr;
}

void ButterflySceneDirector::OnButterflyLeave(ButterflyBehavior* butterfly) {
    if (Subscriptions* s = FindSubscriptions(butterfly)) {
        // Removed at the first call, so one butterfly brings at most one extra spawn attempt. It
        // stays in the butterfly list, and in the count, until it despawns.
        butterfly->OnLeave.Remove(s->leave);
        s->leave = 0;
    }
    StartRoutine(TransitSpawnRoutine());
}

void ButterflySceneDirector::OnButterflyDespawn(ButterflyBehavior* butterfly) {
    // The id has to be read before the next line erases the record that holds it.
    butterfly->OnDespawn.Remove(FindSubscriptions(butterfly) ? FindSubscriptions(butterfly)->despawn : 0);
    std::erase_if(_subscriptions, [butterfly](const Subscriptions& s) { return s.butterfly == butterfly; });
    std::erase(_butterflies, butterfly);
    // Compared as interface pointers, because the list stores the IDisturbable part of the object,
    // whose address can differ from the butterfly's own.
    std::erase_if(_disturbables, [butterfly](const Disturbable& d) {
        return d.disturbable == static_cast<IDisturbable*>(butterfly);
    });
    // Comes last, after the lists have dropped the pointers they held to this butterfly.
    GetRuntime().Destroy(&butterfly->GetSceneObject());
}

// After a spawn it tries again on the next frame, so the scene fills quickly; after a refusal it
// waits a random interval. The count is read anew each time, so a changed setting takes effect
// while running.
Routine ButterflySceneDirector::SpawnRoutine() {
    while (true) {
        if (TryToSpawnOnce(_settings->ButterflyCount))
            co_await NextFrame();
        else
            co_await WaitSeconds(
                Random::Range(_settings->MinButterflySpawnInterval, _settings->MaxButterflySpawnInterval));
    }
}

Routine ButterflySceneDirector::TransitSpawnRoutine() {
    // The leaving butterfly may still be counted after this wait, hence the raised limit below: a
    // count of 5 with 2 extra lets a spawn go ahead while fewer than 7 are present.
    co_await WaitSeconds(
        Random::Range(_settings->TransitionSpawnIntervalMin, _settings->TransitionSpawnIntervalMax));
    // Summed wide: two counts near the int limit would overflow.
    const long long count =
        static_cast<long long>(_settings->ButterflyCount) + _settings->ExtraCountOnTransition;
    // Clamped before narrowing to int, and a negative sum becomes 0, which spawns nothing. There
    // is one attempt only; if it is refused, the regular routine fills the gap later.
    TryToSpawnOnce(static_cast<int>(std::clamp<long long>(count, 0, MAX_BUTTERFLIES)));
}

}  // namespace ambient
