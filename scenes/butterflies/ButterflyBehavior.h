#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticValue.h"
#include "scenes/butterflies/ButterflyBehaviorSettings.h"
#include "scenes/butterflies/ButterflyMovementSettings.h"
#include "scenes/butterflies/IDisturbable.h"
#include "signal/IState.h"
#include "signal/StateMachine.h"

namespace ambient {

class ButterflyMovement;
class LandingSpot;
class Material;
class Renderer;

// What one butterfly wants: wander about the flowers, pick a free landing spot, approach and land,
// rest, and fly on; disturbed, it leaves the garden toward a point the director chooses and reports
// when it is gone. It steers only through its ButterflyMovement.
class ButterflyBehavior : public Component, public IDisturbable {
public:
    enum class State { Search = 0, Approach = 1, Rest = 2, Leave = 3 };
    using LeavePositionProvider = std::function<Vector3(ButterflyBehavior&, float)>;
    static constexpr float BacksideCollisionConeDotProduct = -0.7071f;

    ButterflyBehavior();
    ~ButterflyBehavior() override;

    void Initialize(std::span<const Handle<LandingSpot>> landingSpots,
                    LeavePositionProvider leavePositionProvider);

    bool CanDisturb() const override { return _canDisturb; }
    Vector3 Position() const override;
    void Disturb(float lateral) override;

    Event<ButterflyBehavior*> OnLeave;
    Event<ButterflyBehavior*> OnDespawn;

    State CurrentState() const { return _stateMachine.CurrentState(); }
    ButterflyMovement* Movement() const;
    LandingSpot* ChosenLandingSpot() const { return _landingSpot.Get(); }
    const Vector3& DespawnPosition() const { return _despawnPosition; }
    // The wander target of the search.
    Vector3 SearchTarget() const;
    // The counter of wing materials handed out in this runtime.
    static int MaterialIndex() { return _materialIndex; }

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(ButterflyBehavior);

private:
    class ButterflyState;
    class SearchState;
    class ApproachState;
    class RestState;
    class LeaveState;
    friend class ButterflyState;

    void SetState(State state) { _stateMachine.SetState(state); }
    LandingSpot* TryFindLandingSpot() const;
    void ChangeTargetPosition(float& timer, Vector3& target);
    Routine StartleRoutine();

    Handle<ButterflyMovement> _movement;
    std::shared_ptr<ButterflyBehaviorSettings> _settings;
    std::shared_ptr<ButterflyMovementSettings> _defaultMovementSettings;
    std::shared_ptr<ButterflyMovementSettings> _leaveMovementSettings;
    Handle<Renderer> _wingRenderer;
    std::vector<std::shared_ptr<Material>> _wingMaterials;
    // The other wing's renderers, which take the same material (a butterfly has a wing per side).
    std::vector<Handle<Renderer>> _otherWingRenderers;
    StateMachine<State> _stateMachine;
    static StaticValue<int, ButterflyBehavior> _materialIndex;
    std::vector<Handle<LandingSpot>> _landingSpots;
    Handle<LandingSpot> _landingSpot;
    Vector3 _despawnPosition;
    LeavePositionProvider _leavePositionProvider;
    bool _canDisturb = false;
    bool _warnedNoSpots = false;
    // The movement's notifications, subscribed once; the approach listens only while it runs.
    Subscription _arriveSubscription;
    Subscription _collisionSubscription;

    std::unique_ptr<SearchState> _search;
    std::unique_ptr<ApproachState> _approach;
    std::unique_ptr<RestState> _rest;
    std::unique_ptr<LeaveState> _leave;
};

AMBIENT_ENUM(ButterflyBehavior::State, {"Search", ButterflyBehavior::State::Search},
             {"Approach", ButterflyBehavior::State::Approach}, {"Rest", ButterflyBehavior::State::Rest},
             {"Leave", ButterflyBehavior::State::Leave})

}  // namespace ambient
