/*
 * Holds the pond's settings, scene references and run state, and declares the routines that work
 * on them. Other objects read activity, fields and controllers through the inline getters, while
 * the changes are made by the private methods that Start and the routines call. Scene objects are
 * referred to by handles that may be empty, so the pointer getters can return null.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "boids/DragonflyBoidForce.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "scenes/koi/AttractRepelBoidForce.h"
#include "scenes/koi/FishMovementSettings.h"
#include "scenes/koi/ThemeConfiguration.h"

namespace ambient {

class BackgroundController;
class DragonflyController;
class FishAnimator;
class FishBoidController;
class FishSpawner;
class GodRaysController;
class IDragonfly;
class ParticleSystem;
class RadarFieldAccumulator;
class RipplePostProcessEffect;

// Runs the koi pond: theme and scenery, then four routines for the life of the scene — the number of
// koi follows the presence the radar sees, the number of dragonflies follows the calm of the room,
// random fish dive and resurface, and random ripples fall on the water.
class FishSceneDirector : public Component {
public:
    // Far beyond any pond (the package has 6 fish and 3 dragonflies).
    static constexpr int MAX_FISH = 1024;
    static constexpr int MAX_DRAGONFLIES = 256;
    FishSceneDirector() = default;
    ~FishSceneDirector() override;

    // Null until Start unless the scene data supplies settings. The type is written with its
    // namespace because this function's name hides the struct's name inside the class.
    const std::shared_ptr<ambient::FishMovementSettings>& FishMovementSettings() const {
        return _fishMovementSettings;
    }
    RadarFieldAccumulator* AttractField() const { return _attractField.Get(); }
    RadarFieldAccumulator* RepelField() const { return _repelField.Get(); }
    float Activity() const { return _activity; }
    float DragonflyActivity() const { return _dragonflyActivity; }
    FishBoidController* BoidController() const { return _fishBoidController.Get(); }
    DragonflyController* Dragonflies() const { return _dragonflyController.Get(); }
    FishSpawner* Spawner() const { return _fishSpawner.Get(); }

    // clamp01(the largest of 0 and every value, divided by maximum).
    static float GetMaximum(std::span<const float> data, float maximum);
    // The fish count for an activity: lerp(low, high, activity) rounded half to even.
    static int TargetFishCount(int low, int high, float activity);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    AMBIENT_REFLECT(FishSceneDirector);

private:
    void ApplySettings();
    void ApplyTheme();
    void EnableRandomLayout();
    void PrepareFish(SceneObject* fish);
    void ReleaseFish(SceneObject* fish);
    void FishRipple(Vector2 position);
    void CreateDragonfly();
    void ReturnRandomDragonfly();

    Routine RandomRipplesCoroutine();
    Routine FishCountCorountine();
    Routine DragonflyCountCoroutine();
    Routine RandomDepthsCoroutine();

    std::shared_ptr<ambient::FishMovementSettings> _fishMovementSettings;
    Handle<RadarFieldAccumulator> _attractField;
    Handle<RadarFieldAccumulator> _repelField;
    std::shared_ptr<ThemeConfiguration> _themeConfiguration;
    Handle<BackgroundController> _backgroundController;
    Handle<ParticleSystem> _swatchesParticleSystem;
    Handle<GodRaysController> _godRaysController;
    std::vector<Handle<SceneObject>> _sceneryLayouts;
    Handle<FishSpawner> _fishSpawner;
    // Activity 0 asks for _fishLowCount koi and activity 1 for _fishCount.
    int _fishCount = 6;
    int _fishLowCount = 3;
    Curve _fishActivityOnsetCurve;
    // Activity lost per second; at 0 it falls only where the onset curve is negative.
    float _fishActivityDecay = 0.0f;
    float _fishActivityDelaySeconds = 1.0f;
    float _fishDepthChangeInterval = 1.0f;
    float _fishDepthChangeDuration = 3.0f;
    float _fishUnderwaterChance = 0.5f;
    Handle<SceneObject> _dragonflyPrefab;
    int _dragonflyCount = 3;
    int _dragonflyMinCount = 0;
    // Used twice: as the time passed when a dragonfly is returned and as the pause after each
    // change of their number.
    float _dragonflyReturnSeconds = 5.0f;
    float _dragonflyActivityRateUp = 0.01f;
    float _dragonflyActivityRateDown = 0.1f;
    // The velocity at which the target for dragonfly activity reaches 0; if this is 0, any
    // positive velocity does so.
    float _dragonflyVelocityScare = 3.0f;
    std::shared_ptr<DragonflyBoidForce::Settings> _dragonflyForceSettings =
        std::make_shared<DragonflyBoidForce::Settings>();
    Handle<RipplePostProcessEffect> _rippleEffect;
    bool _enableFishRipples = true;
    float _minFishRippleSize = 0.1f;
    float _maxFishRippleSize = 0.5f;
    bool _enableDragonflyRipples = false;
    float _dragonflyMoveRippleSize = 0.3f;
    float _dragonflyStopRippleSize = 0.4f;
    bool _enableRandomRipples = false;
    Rect _randomRippleBounds{0.0f, 0.0f, 17.7778f, 10.0f};
    float _rippleIntervalMin = 1.0f;
    float _rippleIntervalMax = 3.0f;
    float _rippleSizeMin = 0.1f;
    float _rippleSizeMax = 0.5f;
    // Registered with the reflected fields, so a stored value can be the starting point; the fish
    // routine keeps it between 0 and 1.
    float _activity = 0.0f;
    // This handle and the next are filled by Awake and are not registered fields.
    Handle<FishBoidController> _fishBoidController;
    Handle<DragonflyController> _dragonflyController;

    // Created during Start and empty before that, which is why OnDestroy tests it.
    std::unique_ptr<AttractRepelBoidForce> _attractRepelForce;
    float _dragonflyActivity = 0.0f;
    // The animator pointer serves only for comparison when an entry is replaced or erased, and is
    // not followed.
    struct FishSubscription {
        const FishAnimator* animator;
        Subscription tailFlick;
    };
    std::vector<FishSubscription> _fishSubscriptions;
    // Erasing an entry drops both subscriptions together; the dragonfly pointer is only the key.
    struct DragonflySubscription {
        IDragonfly* dragonfly;
        Subscription fly;
        Subscription stop;
    };
    std::vector<DragonflySubscription> _dragonflySubscriptions;
};

}  // namespace ambient
