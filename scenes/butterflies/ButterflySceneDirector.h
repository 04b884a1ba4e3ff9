#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputAxis.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "scenes/butterflies/ButterflySceneSettings.h"

namespace ambient {

class ButterflyBehavior;
class ColumnPresenceAggregator;
class IDisturbable;
class LandingSpot;

// Runs the butterfly garden: butterflies fly in from an arc outside the view while the room is
// calm, and whatever stands in front of a person (flowers, landing spots, butterflies) is disturbed,
// so butterflies take off and flee sideways along a second arc, where they are removed.
class ButterflySceneDirector : public Component {
public:
    // Butterflies in the garden at most (the package has 10, 18 on a transition): a larger count is a
    // typing error that would spawn one a frame without end.
    static constexpr int MAX_BUTTERFLIES = 256;
    ButterflySceneDirector();
    ~ButterflySceneDirector() override;

    // A point of the spawn or despawn arc; a negative bias gives the arc centre's +x side, a
    // positive one its −x side, 0 either.
    Vector3 GetSpawnPosition(float bias) const;
    Vector3 GetDespawnPosition(float bias) const;
    bool TryToSpawnOnce(int maxCount);

    float OverallActivity() const { return _overallActivity; }
    size_t ButterflyCount() const { return _butterflies.size(); }
    const std::vector<ButterflyBehavior*>& Butterflies() const { return _butterflies; }
    size_t DisturbableCount() const { return _disturbables.size(); }
    const std::shared_ptr<ButterflySceneSettings>& Settings() const { return _settings; }

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(ButterflySceneDirector);

private:
    struct Disturbable {
        IDisturbable* disturbable;
        Handle<Component> component;  // reads as none once it is destroyed
    };
    struct Subscriptions {
        ButterflyBehavior* butterfly;
        Event<ButterflyBehavior*>::Id leave, despawn;
    };

    static Vector3 ArcPoint(const SceneObject* centre, float radius, float height, float angle,
                            float deadzone, float bias);
    void HandleDisturbables();
    void UpdateOverallActivity();
    void SpawnButterfly();
    void OnButterflyLeave(ButterflyBehavior* butterfly);
    void OnButterflyDespawn(ButterflyBehavior* butterfly);
    Subscriptions* FindSubscriptions(ButterflyBehavior* butterfly);
    Routine SpawnRoutine();
    Routine TransitSpawnRoutine();

    Handle<SceneObject> _butterflyParent;
    Handle<SceneObject> _spawnArcCenter;
    Handle<SceneObject> _despawnArcCenter;
    std::shared_ptr<ButterflySceneSettings> _settings = std::make_shared<ButterflySceneSettings>();
    float _overallActivity = 0.0f;
    bool _useDebugRadar = false;
    float _debugOverallActivity = 0.0f;
    float _debugDisturbancePresenceValue = 0.0f;
    float _debugDisturbanceGradientMagnitude = 0.0f;
    std::vector<ButterflyBehavior*> _butterflies;
    std::vector<Disturbable> _disturbables;
    Handle<SceneObject> _butterflyPrefab;
    std::vector<Handle<LandingSpot>> _landingPositions;
    Handle<ColumnPresenceAggregator> _columnPresenceAggregator;
    std::vector<Subscriptions> _subscriptions;
    InputAxis _horizontal = InputAxis::Horizontal();
};

}  // namespace ambient
