/*
 * Drives the koi pond from radar data. Awake finds the two child controllers; Start applies
 * settings, theme and scenery and then starts four endless routines that take turns at their
 * co_await points. Radar presence is integrated into _activity, which sets the fish count through
 * the spawner, while radar velocity lowers _dragonflyActivity, which sets the dragonfly count.
 * Creatures that join are hooked to the boid controller and to ripple events, and are unhooked
 * when they leave. Handles are looked up again after each wait, since their objects may be gone by
 * then.
 */
#include "scenes/koi/FishSceneDirector.h"

#include <algorithm>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "radar/RadarData.h"
#include "radar/RadarDataAccessor.h"
#include "scenes/koi/AttractRepelBoidForce.h"
#include "scenes/koi/BackgroundController.h"
#include "scenes/koi/DragonflyController.h"
#include "scenes/koi/FishAnimator.h"
#include "scenes/koi/FishBoidController.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/GodRaysController.h"
#include "scenes/koi/IDragonfly.h"
#include "scenes/koi/RadarFieldAccumulator.h"
#include "scenes/koi/RipplePostProcessEffect.h"
#include "scenes/koi/TaggedMaterialAssigner.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FishSceneDirector, [](auto& t) {
    using D = FishSceneDirector;
    t.Field("_fishMovementSettings", &D::_fishMovementSettings)
        .Field("_attractField", &D::_attractField)
        .Field("_repelField", &D::_repelField)
        .Field("_themeConfiguration", &D::_themeConfiguration)
        .Field("_backgroundController", &D::_backgroundController)
        .Field("_swatchesParticleSystem", &D::_swatchesParticleSystem)
        .Field("_godRaysController", &D::_godRaysController)
        .Field("_sceneryLayouts", &D::_sceneryLayouts)
        .Field("_fishSpawner", &D::_fishSpawner)
        .Field("_fishCount", &D::_fishCount)
        .Field("_fishLowCount", &D::_fishLowCount)
        .Field("_fishActivityOnsetCurve", &D::_fishActivityOnsetCurve)
        .Field("_fishActivityDecay", &D::_fishActivityDecay)
        .Field("_fishActivityDelaySeconds", &D::_fishActivityDelaySeconds)
        .Field("_fishDepthChangeInterval", &D::_fishDepthChangeInterval)
        .Field("_fishDepthChangeDuration", &D::_fishDepthChangeDuration)
        .Field("_fishUnderwaterChance", &D::_fishUnderwaterChance)
        .Field("_dragonflyPrefab", &D::_dragonflyPrefab)
        .Field("_dragonflyCount", &D::_dragonflyCount)
        .Field("_dragonflyMinCount", &D::_dragonflyMinCount)
        .Field("_dragonflyReturnSeconds", &D::_dragonflyReturnSeconds)
        .Field("_dragonflyActivityRateUp", &D::_dragonflyActivityRateUp)
        .Field("_dragonflyActivityRateDown", &D::_dragonflyActivityRateDown)
        .Field("_dragonflyVelocityScare", &D::_dragonflyVelocityScare)
        .Field("_dragonflyForceSettings", &D::_dragonflyForceSettings)
        .Field("_rippleEffect", &D::_rippleEffect)
        .Field("_enableFishRipples", &D::_enableFishRipples)
        .Field("_minFishRippleSize", &D::_minFishRippleSize)
        .Field("_maxFishRippleSize", &D::_maxFishRippleSize)
        .Field("_enableDragonflyRipples", &D::_enableDragonflyRipples)
        .Field("_dragonflyMoveRippleSize", &D::_dragonflyMoveRippleSize)
        .Field("_dragonflyStopRippleSize", &D::_dragonflyStopRippleSize)
        .Field("_enableRandomRipples", &D::_enableRandomRipples)
        .Field("_randomRippleBounds", &D::_randomRippleBounds)
        .Field("_rippleIntervalMin", &D::_rippleIntervalMin)
        .Field("_rippleIntervalMax", &D::_rippleIntervalMax)
        .Field("_rippleSizeMin", &D::_rippleSizeMin)
        .Field("_rippleSizeMax", &D::_rippleSizeMax)
        .Field("_activity", &D::_activity);
});

FishSceneDirector::~FishSceneDirector() = default;

float FishSceneDirector::GetMaximum(std::span<const float> data, float maximum) {
    // Starting at 0 makes an empty span or all-negative data give 0, and a NaN sample is passed
    // over because std::max then keeps its first argument. For {-4, 1.5} and a maximum of 3 the
    // result is 0.5.
    float largest = 0.0f;
    for (float v : data) largest = std::max(largest, v);
    // With no maximum to divide by, any presence at all is full scale; a negative maximum gives a
    // ratio of 0 or less, so 0, and so does a NaN one.
    if (maximum == 0.0f) return largest > 0.0f ? 1.0f : 0.0f;
    const float ratio = largest / maximum;
    return ratio > 0.0f ? Mathf::Clamp01(ratio) : 0.0f;
}

int FishSceneDirector::TargetFishCount(int low, int high, float activity) {
    // With low 3 and high 6, activity 0.5 gives 4.5 and so 4, while 0.6 gives 4.8 and so 5.
    return Mathf::RoundHalfEven(Mathf::Lerp(static_cast<float>(low), static_cast<float>(high), activity));
}

void FishSceneDirector::Awake() {
    _fishBoidController = GetComponentInChildren<FishBoidController>(true);
    _dragonflyController = GetComponentInChildren<DragonflyController>(true);
}

void FishSceneDirector::Start() {
    // Seeding comes first because ApplySettings already draws random numbers for the flower
    // material and the layout.
    Random::InitState(static_cast<int>(Time::WallClockMilliseconds() % 1000));
    Log::Info("Started scene director.");
    // Must come before the routines start: they read the limited counts, and the spawner needs its
    // MaxFishCount before the first spawn.
    ApplySettings();
    StartRoutine(RandomRipplesCoroutine());
    StartRoutine(FishCountCorountine());
    StartRoutine(DragonflyCountCoroutine());
    StartRoutine(RandomDepthsCoroutine());
}

void FishSceneDirector::OnDestroy() {
    // The boid controller was given a raw pointer to a force that this object owns, so it has to
    // let go of it before the unique_ptr frees the force.
    if (FishBoidController* boids = _fishBoidController.Get())
        if (_attractRepelForce) boids->RemoveForce(_attractRepelForce.get());
}

void FishSceneDirector::ApplySettings() {
    // Every count spawns a copy per step for as long as the pond runs, so a typing error would grow
    // the pond without end; and far apart they would overflow the differences taken of them.
    _fishCount = LimitCount("FishSceneDirector", "_fishCount", _fishCount, 0, MAX_FISH);
    _fishLowCount = LimitCount("FishSceneDirector", "_fishLowCount", _fishLowCount, 0, MAX_FISH);
    _dragonflyCount = LimitCount("FishSceneDirector", "_dragonflyCount", _dragonflyCount, 0, MAX_DRAGONFLIES);
    _dragonflyMinCount =
        LimitCount("FishSceneDirector", "_dragonflyMinCount", _dragonflyMinCount, 0, MAX_DRAGONFLIES);
    // The spawner compares its count with this value to decide when the hero fish appears, so it
    // takes the limited count.
    if (FishSpawner* spawner = _fishSpawner.Get()) spawner->MaxFishCount = _fishCount;
    if (!_fishMovementSettings) _fishMovementSettings = std::make_shared<ambient::FishMovementSettings>();
    // Assigning a new force destroys the previous one, whose raw pointer the boid controller would
    // still hold, so this method is to run once per component.
    _attractRepelForce = std::make_unique<AttractRepelBoidForce>(_fishMovementSettings, _attractField.Get(),
                                                                 _repelField.Get());
    if (FishBoidController* boids = _fishBoidController.Get()) boids->AddForce(_attractRepelForce.get());
    ApplyTheme();
    EnableRandomLayout();
}

void FishSceneDirector::ApplyTheme() {
    if (!_themeConfiguration) return;
    const ThemeConfiguration& theme = *_themeConfiguration;
    if (BackgroundController* background = _backgroundController.Get())
        background->SetBaseColor(theme.BaseColor);
    // Each swatch starts with its own colour of the gradient.
    if (ParticleSystem* swatches = _swatchesParticleSystem.Get())
        swatches->SetStartColor(theme.BackgroundSwatchGradient);
    if (GodRaysController* rays = _godRaysController.Get()) {
        rays->LightColor(theme.GodRaysColor);
        rays->LightIntensity(theme.GodRaysIntensity);
    }
    // An empty list would leave no valid index to draw. One material is drawn for the whole pond,
    // so the assigners tagged Flower all receive the same one.
    if (theme.FlowerMaterials.empty()) return;
    const auto& material = theme.FlowerMaterials[static_cast<size_t>(
        Random::Range(0, static_cast<int>(theme.FlowerMaterials.size())))];
    for (TaggedMaterialAssigner* assigner : GetRuntime().FindObjectsOfType<TaggedMaterialAssigner>(true))
        if (assigner->Tag() == "Flower") assigner->AssignMaterial(material);
}

// Shows one layout, hides the others and adds the boid forces under the chosen one to the flock.
// With three layouts the draw is 0, 1 or 2. If the drawn handle is empty, the others are still
// hidden and no scenery force is added.
void FishSceneDirector::EnableRandomLayout() {
    if (_sceneryLayouts.empty()) return;
    const int chosen = Random::Range(0, static_cast<int>(_sceneryLayouts.size()));
    for (size_t i = 0; i < _sceneryLayouts.size(); ++i)
        if (SceneObject* layout = _sceneryLayouts[i].Get()) layout->SetActive(static_cast<int>(i) == chosen);
    SceneObject* layout = _sceneryLayouts[static_cast<size_t>(chosen)].Get();
    FishBoidController* boids = _fishBoidController.Get();
    if (!layout || !boids) return;
    std::vector<IBoidForce*> forces;
    layout->GetComponentsInChildren(forces, true);
    for (IBoidForce* force : forces) boids->AddForce(force);
}

void FishSceneDirector::FishRipple(Vector2 position) {
    if (!_enableFishRipples) return;
    if (RipplePostProcessEffect* ripples = _rippleEffect.Get())
        ripples->SpawnRipple(position, Random::Range(_minFishRippleSize, _maxFishRippleSize));
}

// Gives a spawned fish the radar fields, then adds it to the flock and listens to its tail flicks.
// A null fish, which the spawner returns when it has no prefab to copy, is ignored.
void FishSceneDirector::PrepareFish(SceneObject* fish) {
    if (!fish) return;
    if (FishMovement* movement = fish->GetComponentInChildren<FishMovement>(true)) {
        movement->Initialize(_attractField.Get(), _repelField.Get());
        if (FishBoidController* boids = _fishBoidController.Get()) boids->RegisterBoid(movement);
    }
    FishAnimator* animator = fish->GetComponentInChildren<FishAnimator>(true);
    if (!animator) return;
    // A fish taken back while it still disappears was never released: it keeps one subscription.
    Subscription flick = animator->OnTailFlick.Subscribe([this](Vector2 p) { FishRipple(p); });
    auto same = [animator](const FishSubscription& s) { return s.animator == animator; };
    if (auto it = std::find_if(_fishSubscriptions.begin(), _fishSubscriptions.end(), same);
        it != _fishSubscriptions.end())
        it->tailFlick = std::move(flick);
    else
        _fishSubscriptions.push_back({animator, std::move(flick)});
    if (_themeConfiguration)
        if (Material* m = animator->FishMaterial()) {
            m->SetFloat("_Saturation", _themeConfiguration->FishColorSaturation);
            m->SetColor("_DepthColor", _themeConfiguration->FishUnderwaterColor);
            m->SetFloat("_DepthDesaturate", _themeConfiguration->FishDepthDesaturate);
        }
}

// The spawner calls this at the end of the disappearing routine, not when the despawn is
// requested, so a fish stays in the flock and can still make ripples while it sinks and fades. It
// is non-null and already inactive here.
void FishSceneDirector::ReleaseFish(SceneObject* fish) {
    if (FishMovement* movement = fish->GetComponentInChildren<FishMovement>(true))
        if (FishBoidController* boids = _fishBoidController.Get()) boids->UnregisterBoid(movement);
    if (FishAnimator* animator = fish->GetComponentInChildren<FishAnimator>(true))
        std::erase_if(_fishSubscriptions,
                      [animator](const FishSubscription& s) { return s.animator == animator; });
}

Routine FishSceneDirector::RandomRipplesCoroutine() {
    while (true) {
        // The wait stands before the switch test so that a disabled loop still pauses on every
        // pass instead of spinning without a co_await.
        co_await WaitSeconds(Random::Range(_rippleIntervalMin, _rippleIntervalMax));
        if (!_enableRandomRipples) continue;
        if (RipplePostProcessEffect* ripples = _rippleEffect.Get()) {
            const Vector2 p(Random::Range(_randomRippleBounds.XMin(), _randomRippleBounds.XMax()),
                            Random::Range(_randomRippleBounds.YMin(), _randomRippleBounds.YMax()));
            ripples->SpawnRipple(p, Random::Range(_rippleSizeMin, _rippleSizeMax));
        }
    }
}

// Keeps the number of koi near the level that presence calls for. The onset curve's value feeds
// _activity and the decay drains it, and the count then follows by one fish per step with a pause
// after each.
Routine FishSceneDirector::FishCountCorountine() {
    float cooldown = 0.0f;
    while (true) {
        const RadarDataAccessor* accessor = RadarDataAccessor::Instance.Get();
        FishSpawner* spawner = _fishSpawner.Get();
        if (!accessor || !spawner) {
            co_await NextFrame();
            continue;
        }
        const float dt = Time::DeltaTime();
        const float gain =
            _fishActivityOnsetCurve.Evaluate(accessor->GetMax(DataArray::DepthSpacialSmoothed));
        // Scaling by the frame time makes gain and decay rates per second. With gain 0.3, decay
        // 0.1 and a frame of 0.05 s, activity rises by 0.01; the clamp keeps long presence from
        // piling up beyond 1.
        _activity = Mathf::Clamp01(_activity + (gain - _fishActivityDecay) * dt);
        // The cooldown holds back changes of the count only: activity has already been updated
        // above, so presence during the pause still counts.
        if (cooldown > 0.0f) {
            cooldown -= dt;
            co_await NextFrame();
            continue;
        }
        const int target = TargetFishCount(_fishLowCount, _fishCount, _activity);
        if (target < spawner->ActiveFishCount()) {
            // The active count drops inside DespawnFish at once, while ReleaseFish runs only after
            // the fish has disappeared, so the next comparison already sees the smaller count.
            spawner->DespawnFish([this](SceneObject* fish) { ReleaseFish(fish); });
            cooldown = _fishActivityDelaySeconds;
        } else if (target > spawner->ActiveFishCount()) {
            PrepareFish(spawner->SpawnFish());
            // The pause is set even when no fish could be spawned, so a missing prefab is retried
            // after the delay and not on each frame.
            cooldown = _fishActivityDelaySeconds;
        }
        co_await NextFrame();
    }
}

// Adds one dragonfly, with ripples on its fly and stop events and its boid force in the flock. An
// object without IDragonfly or without DragonflyBoidForce skips that part.
void FishSceneDirector::CreateDragonfly() {
    DragonflyController* controller = _dragonflyController.Get();
    const SceneObject* prefab = _dragonflyPrefab.Get();
    if (!controller || !prefab) return;
    SceneObject* object = controller->CreateDragonfly(*prefab);
    if (!object) return;
    if (IDragonfly* dragonfly = object->GetComponent<IDragonfly>()) {
        Subscription fly = dragonfly->OnFly().Subscribe([this](IDragonfly* d) {
            if (!_enableDragonflyRipples) return;
            if (RipplePostProcessEffect* ripples = _rippleEffect.Get()) {
                const Vector3 p = d->DragonflyTransform().Position();
                ripples->SpawnRipple(Vector2(p.x, p.y), _dragonflyMoveRippleSize);
            }
        });
        Subscription stop = dragonfly->OnStop().Subscribe([this](IDragonfly* d) {
            if (!_enableDragonflyRipples) return;
            if (RipplePostProcessEffect* ripples = _rippleEffect.Get()) {
                const Vector3 p = d->DragonflyTransform().Position();
                ripples->SpawnRipple(Vector2(p.x, p.y), _dragonflyStopRippleSize);
            }
        });
        _dragonflySubscriptions.push_back({dragonfly, std::move(fly), std::move(stop)});
    }
    if (DragonflyBoidForce* force = object->GetComponent<DragonflyBoidForce>()) {
        force->ForceSettings = _dragonflyForceSettings;
        if (FishBoidController* boids = _fishBoidController.Get()) boids->AddForce(force);
    }
}

void FishSceneDirector::ReturnRandomDragonfly() {
    DragonflyController* controller = _dragonflyController.Get();
    if (!controller) return;
    IDragonfly* dragonfly = controller->GetRandomDragonfly();
    if (!dragonfly) return;
    // Subscriptions and force are detached before the controller takes the dragonfly back, so from
    // here on it causes no ripples and no longer acts on the flock.
    std::erase_if(_dragonflySubscriptions,
                  [dragonfly](const DragonflySubscription& s) { return s.dragonfly == dragonfly; });
    if (DragonflyBoidForce* force = dragonfly->DragonflyObject().GetComponent<DragonflyBoidForce>())
        if (FishBoidController* boids = _fishBoidController.Get()) boids->RemoveForce(force);
    controller->ReturnDragonfly(dragonfly, _dragonflyReturnSeconds);
}

// Turns calm into dragonflies: _dragonflyActivity moves at a limited rate toward a target that
// falls as the largest radar velocity rises, and the count follows by one dragonfly per step.
Routine FishSceneDirector::DragonflyCountCoroutine() {
    while (true) {
        RadarData* radar = RadarData::radarData.Get();
        DragonflyController* controller = _dragonflyController.Get();
        if (!radar || !controller) {
            co_await NextFrame();
            continue;
        }
        const RadarProcessed& processed = radar->radarProcessed;
        // Bin counts below 0 become 0 before the cast, which would otherwise turn them into huge
        // sizes. The span also stops at the buffer's end: 10 by 8 bins with 64 stored values reads
        // 64.
        const size_t cells = static_cast<size_t>(std::max(processed.azimuthBinCount, 0)) *
                             static_cast<size_t>(std::max(processed.elevationBinCount, 0));
        const std::span<const float> velocity(processed.velocityCorrected.data(),
                                              std::min(cells, processed.velocityCorrected.size()));
        // With a scare velocity of 3, a largest velocity of 1.5 gives a target of 0.5, and 3 or
        // more gives 0. Negative velocities count as 0.
        const float target = 1.0f - GetMaximum(velocity, _dragonflyVelocityScare);
        // The default rates make dragonflies leave faster than they come: activity needs 100
        // seconds to climb from 0 to 1 at 0.01 per second, but 10 seconds to fall back at 0.1.
        const float rate =
            _dragonflyActivity > target ? _dragonflyActivityRateDown : _dragonflyActivityRateUp;
        _dragonflyActivity = Mathf::MoveTowards(_dragonflyActivity, target, rate * Time::DeltaTime());
        // With a minimum of 0 and a count of 3, activity 0.5 gives 1.5 and so 2 dragonflies.
        const int desired = Mathf::RoundHalfEven(
            static_cast<float>(_dragonflyMinCount) +
            _dragonflyActivity * static_cast<float>(_dragonflyCount - _dragonflyMinCount));
        if (desired != controller->DragonflyCount()) {
            if (desired < controller->DragonflyCount())
                ReturnRandomDragonfly();
            else
                CreateDragonfly();
            // The wait equals the return time passed to ReturnDragonfly, and activity stands still
            // during it, unlike in the fish routine.
            co_await WaitSeconds(_dragonflyReturnSeconds);
        }
        co_await NextFrame();
    }
}

Routine FishSceneDirector::RandomDepthsCoroutine() {
    co_await WaitSeconds(_fishDepthChangeInterval);
    while (true) {
        if (FishSpawner* spawner = _fishSpawner.Get())
            if (SceneObject* fish = spawner->GetRandomActiveFish()) {
                // Depth 1 is under water and 0 is the surface. At the default chance of 0.5 a
                // picked fish is as likely to be sent down as up, and one already at the drawn
                // depth is left alone.
                const float target = Random::Value() < _fishUnderwaterChance ? 1.0f : 0.0f;
                if (FishAnimator* animator = fish->GetComponentInChildren<FishAnimator>(true))
                    if (animator->Depth() != target) animator->ChangeDepth(target, _fishDepthChangeDuration);
            }
        co_await WaitSeconds(_fishDepthChangeInterval);
    }
}

}  // namespace ambient
