/*
 * Drives one butterfly through four states that steer its ButterflyMovement by target poses. Start
 * hands out wing materials, subscribes to the movement's events and enters Search; Update then
 * ticks the current state. Search wanders until it finds a spot, Approach flies there, and Rest
 * holds the spot until time or a disturbance sends the butterfly back to Search. Disturb switches
 * to Leave, which reports through OnLeave and OnDespawn. The chosen spot passes between states in
 * _landingSpot, and a spot's occupancy is taken on arrival and given back when Rest exits.
 */
#include "scenes/butterflies/ButterflyBehavior.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Transform.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/LandingSpot.h"

namespace ambient {

// The strings are the names the fields are registered under and are independent of the members:
// _canDisturb is registered as CanDisturb. Renaming a member leaves them untouched.
AMBIENT_REGISTER_COMPONENT(ButterflyBehavior, [](auto& t) {
    using B = ButterflyBehavior;
    t.Field("_movement", &B::_movement)
        .Field("_settings", &B::_settings)
        .Field("_defaultMovementSettings", &B::_defaultMovementSettings)
        .Field("_leaveMovementSettings", &B::_leaveMovementSettings)
        .Field("_wingRenderer", &B::_wingRenderer)
        .Field("_wingMaterials", &B::_wingMaterials)
        .Field("_otherWingRenderers", &B::_otherWingRenderers)
        .Field("_despawnPosition", &B::_despawnPosition)
        .Field("CanDisturb", &B::_canDisturb);
});

StaticValue<int, ButterflyBehavior> ButterflyBehavior::_materialIndex{0};

// ---- states --------------------------------------------------------------------------------------

class ButterflyBehavior::ButterflyState : public IState {
public:
    explicit ButterflyState(ButterflyBehavior& butterfly) : _butterfly(butterfly) {}

protected:
    ButterflyMovement* Movement() const { return _butterfly._movement.Get(); }
    // Dereferences the settings, so callers test HasSettings first.
    const ButterflyBehaviorSettings& Settings() const { return *_butterfly._settings; }
    bool HasSettings() const { return _butterfly._settings != nullptr; }
    ButterflyBehavior& _butterfly;
};

class ButterflyBehavior::SearchState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    // Sets up a fresh wander: forgets the previous spot, forbids landing and picks a first target.
    // Without settings it stops before drawing any times, and Tick does nothing either.
    void Enter() override {
        _butterfly._landingSpot = {};
        _butterfly._canDisturb = true;
        if (ButterflyMovement* m = Movement()) m->CanLand = false;
        if (!HasSettings()) return;
        // Holds off the search for a spot. Without this delay a butterfly that has just rested
        // could pick the spot it vacated straight away.
        _noApproachTimer = Random::Range(Settings().MinSearchDelay, Settings().MaxSearchDelay);
        _butterfly.ChangeTargetPosition(_timer, _targetPosition);
    }
    void Tick() override {
        if (!HasSettings()) return;
        const float dt = Time::DeltaTime();
        _timer -= dt;
        // A new target is due when the interval runs out or the old target is reached, whichever
        // comes first.
        if (_timer <= 0.0f ||
            Vector3::Distance(_butterfly.Position(), _targetPosition) < Settings().SearchArriveRadius)
            _butterfly.ChangeTargetPosition(_timer, _targetPosition);
        if (_noApproachTimer > 0.0f) {
            _noApproachTimer -= dt;
        } else if (LandingSpot* spot = _butterfly.TryFindLandingSpot()) {
            _butterfly._landingSpot = spot;
            _butterfly.SetState(State::Approach);
        }
    }
    void Exit() override {}
    const Vector3& Target() const { return _targetPosition; }

private:
    float _timer = 0.0f;
    float _noApproachTimer = 0.0f;
    Vector3 _targetPosition;
};

class ButterflyBehavior::ApproachState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    void Enter() override {
        // Keeps its own handle, since entering Search clears the shared one.
        _landingSpot = _butterfly._landingSpot;
        _butterfly._canDisturb = true;
        if (ButterflyMovement* m = Movement()) m->CanLand = true;
        _listening = true;
    }
    // Rechecks the spot throughout the flight, as it may vanish, be taken by another butterfly or
    // be disturbed. Sending the pose again each tick makes the approach follow a spot that moves.
    void Tick() override {
        LandingSpot* spot = _landingSpot.Get();
        if (!spot || spot->IsOccupied() || spot->IsDisturbed()) {
            _butterfly.SetState(State::Search);
            return;
        }
        if (ButterflyMovement* m = Movement()) m->SetTargetPose({spot->Position(), spot->Rotation()});
    }
    void Exit() override { _listening = false; }

    // The subscription outlives this state, so _listening filters out arrivals that belong to
    // other states, such as reaching a wander target. Occupancy is tested again because the spot
    // may have been taken since the last tick; it is claimed before Rest begins, and
    // RestState::Exit is the counterpart that releases it.
    void OnArrive(ButterflyMovement*) {
        if (!_listening) return;
        LandingSpot* spot = _landingSpot.Get();
        if (!spot || spot->IsOccupied()) return;
        spot->Occupy();
        _butterfly.SetState(State::Rest);
    }
    void OnCollision(Vector3, Vector3 normal) {
        if (!_listening) return;
        LandingSpot* spot = _landingSpot.Get();
        if (!spot) return;
        // Compares the direction to the spot with the surface normal. A head-on hit gives -1; the
        // limit of -0.7071 is the cosine of 135 degrees, so only surfaces facing the butterfly
        // within 45 degrees of head-on end the approach. Glancing contacts are ignored and the
        // flight continues.
        const Vector3 d = (spot->Position() - _butterfly.Position()).Normalized();
        if (Vector3::Dot(d, normal) >= BacksideCollisionConeDotProduct) return;
        // Pushes the butterfly off along the normal before it goes back to wandering; without
        // settings the impulse is zero.
        if (ButterflyMovement* m = Movement())
            m->AddImpulse(normal * (HasSettings() ? Settings().BacksideCollisionImpulse : 0.0f));
        _butterfly.SetState(State::Search);
    }

private:
    Handle<LandingSpot> _landingSpot;
    bool _listening = false;
};

class ButterflyBehavior::RestState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    void Enter() override {
        _butterfly._canDisturb = true;
        // Without settings the rest is over on the first tick.
        _timer = HasSettings() ? Random::Range(Settings().MinRestDuration, Settings().MaxRestDuration) : 0.0f;
        _landingSpot = _butterfly._landingSpot;
    }
    void Tick() override {
        _timer -= Time::DeltaTime();
        if (_timer <= 0.0f) {
            if (ButterflyMovement* m = Movement()) m->Startle();
            _butterfly.SetState(State::Search);
            return;
        }
        LandingSpot* spot = _landingSpot.Get();
        // The test of _startle keeps a spot that stays disturbed from starting another routine
        // every tick. The butterfly reacts after the routine's random delay, unless the rest timer
        // ends first.
        if (spot && spot->IsDisturbed() && !_startle)
            _startle = _butterfly.StartRoutine(_butterfly.StartleRoutine());
        if (spot)
            if (ButterflyMovement* m = Movement()) m->SetTargetPose({spot->Position(), spot->Rotation()});
    }
    // Runs however the rest ends, be it timeout, startle or Disturb. Stopping the pending routine
    // prevents it from forcing Search on a later state, such as Leave, and Vacate makes the spot
    // available to others.
    void Exit() override {
        if (_startle) _butterfly.StopRoutine(_startle);
        _startle = {};
        if (LandingSpot* spot = _landingSpot.Get()) spot->Vacate();
    }
    // The routine has fired: it ends by itself and must not be stopped from inside.
    void StartleFired() { _startle = {}; }

private:
    float _timer = 0.0f;
    Handle<LandingSpot> _landingSpot;
    RoutineHandle _startle;
};

class ButterflyBehavior::LeaveState final : public ButterflyState {
public:
    using ButterflyState::ButterflyState;
    // Switches to the leave settings before giving the new target and startling the movement.
    // OnLeave comes last, so its subscribers see a butterfly already heading out.
    void Enter() override {
        _butterfly._canDisturb = false;
        _leavePosition = _butterfly._despawnPosition;
        if (ButterflyMovement* m = Movement()) {
            m->CanLand = false;
            m->AssignSettings(_butterfly._leaveMovementSettings);
            m->SetTargetPose({_leavePosition, Quaternion::Identity()});
            m->Startle();
        }
        _butterfly.OnLeave.Invoke(&_butterfly);
    }
    void Tick() override {
        if (_despawned || !HasSettings()) return;
        if (Vector3::Distance(_butterfly.Position(), _leavePosition) < Settings().LeaveArriveRadius) {
            // Set before the event so that OnDespawn is raised once, not on every tick spent
            // inside the radius.
            _despawned = true;
            _butterfly.OnDespawn.Invoke(&_butterfly);
        }
    }
    void Exit() override {}

private:
    bool _despawned = false;
    Vector3 _leavePosition;
};

// ---- the component -------------------------------------------------------------------------------

ButterflyBehavior::ButterflyBehavior()
    : _search(std::make_unique<SearchState>(*this)),
      _approach(std::make_unique<ApproachState>(*this)),
      _rest(std::make_unique<RestState>(*this)),
      _leave(std::make_unique<LeaveState>(*this)) {
    // The state machine gets plain pointers; the unique_ptr members own the states, which
    // therefore live as long as the component.
    _stateMachine.AddState(State::Search, _search.get());
    _stateMachine.AddState(State::Approach, _approach.get());
    _stateMachine.AddState(State::Rest, _rest.get());
    _stateMachine.AddState(State::Leave, _leave.get());
}

// Defined here because destroying the unique_ptr members needs the complete state classes, which
// the header merely declares.
ButterflyBehavior::~ButterflyBehavior() = default;

ButterflyMovement* ButterflyBehavior::Movement() const {
    return _movement.Get();
}

Vector3 ButterflyBehavior::Position() const {
    return GetTransform().Position();
}

Vector3 ButterflyBehavior::SearchTarget() const {
    return _search->Target();
}

// Belongs before Start: entering Search picks a wander target from these spots, and with none it
// logs a warning and sets no target. The list is copied as handles, so spots that disappear later
// are skipped when looked up.
void ButterflyBehavior::Initialize(std::span<const Handle<LandingSpot>> landingSpots,
                                   LeavePositionProvider leavePositionProvider) {
    _landingSpots.assign(landingSpots.begin(), landingSpots.end());
    _leavePositionProvider = std::move(leavePositionProvider);
    if (ButterflyMovement* m = Movement()) m->AssignSettings(_defaultMovementSettings);
}

void ButterflyBehavior::Disturb(float lateral) {
    // Must be set before the state change, because LeaveState::Enter reads it. With no provider
    // the butterfly's own position is used, so it has nowhere to fly.
    _despawnPosition = _leavePositionProvider ? _leavePositionProvider(*this, lateral) : Position();
    SetState(State::Leave);
}

LandingSpot* ButterflyBehavior::TryFindLandingSpot() const {
    if (!_settings) return nullptr;
    const Vector3 p = Position();
    LandingSpot* chosen = nullptr;
    // Starts above the range of the keys, so the first eligible spot is accepted. With keys 0.7,
    // 0.2 and 0.5 the second spot wins, in one pass and without a list of candidates.
    float best = 2.0f;
    for (const Handle<LandingSpot>& handle : _landingSpots) {
        LandingSpot* spot = handle.Get();
        if (!spot || spot->IsOccupied() || spot->IsDisturbed()) continue;
        if (Vector3::Distance(spot->Position(), p) > _settings->SearchRadius) continue;
        // The smallest of independent uniform keys: every eligible spot equally likely.
        const float key = Random::Value();
        if (key < best) {
            best = key;
            chosen = spot;
        }
    }
    return chosen;
}

// Writes through references into SearchState's own timer and target, and requires settings. The
// timer is renewed before the lookup, so it restarts even if no spot is found.
void ButterflyBehavior::ChangeTargetPosition(float& timer, Vector3& target) {
    const ButterflyBehaviorSettings& s = *_settings;
    timer = Random::Range(s.MinSearchChangeInterval, s.MaxSearchChangeInterval);
    LandingSpot* spot = nullptr;
    // Any spot will do here, occupied or disturbed, as it merely serves as a centre to wander
    // around. The index relies on Range excluding its upper bound.
    if (!_landingSpots.empty())
        spot = _landingSpots[static_cast<size_t>(Random::Range(0, static_cast<int>(_landingSpots.size())))]
                   .Get();
    if (!spot) {
        // Nothing to wander around: keep the current target.
        if (!_warnedNoSpots)
            Log::Warning(fmt::format("Butterfly '{}' has no landing spots to search.", Name()));
        _warnedNoSpots = true;
        return;
    }
    target = spot->Position() + Random::InsideUnitSphere() * s.SearchRadius;
    if (ButterflyMovement* m = Movement()) m->SetTargetPose({target, Quaternion::Identity()});
}

Routine ButterflyBehavior::StartleRoutine() {
    const float delay =
        _settings ? Random::Range(_settings->MinStartleDelay, _settings->MaxStartleDelay) : 0.0f;
    co_await WaitSeconds(delay);
    // Has to precede SetState: leaving Rest runs its Exit, which stops whatever routine the handle
    // still names, and that would be this one.
    _rest->StartleFired();
    if (ButterflyMovement* m = Movement()) m->Startle();
    SetState(State::Search);
}

void ButterflyBehavior::Start() {
    const int index = _materialIndex;
    // Without materials the wings keep the one they have.
    if (!_wingMaterials.empty()) {
        // Materials are dealt out in turn: with three of them, index 4 takes number 1. The index
        // is read once, so both wings match.
        const std::shared_ptr<Material>& material =
            _wingMaterials[static_cast<size_t>(index) % _wingMaterials.size()];
        if (Renderer* wings = _wingRenderer.Get()) wings->SetSharedMaterial(material);
        for (const Handle<Renderer>& other : _otherWingRenderers)
            if (Renderer* wings = other.Get()) wings->SetSharedMaterial(material);
    }
    _materialIndex = index + 1;
    if (ButterflyMovement* m = Movement()) {
        _arriveSubscription =
            m->OnArriveAtTarget.Subscribe([this](ButterflyMovement* mv) { _approach->OnArrive(mv); });
        _collisionSubscription =
            m->OnCollision.Subscribe([this](Vector3 p, Vector3 n) { _approach->OnCollision(p, n); });
    }
    // Comes last because entering Search already steers the movement.
    SetState(State::Search);
}

void ButterflyBehavior::Update() {
    _stateMachine.Tick();
}

}  // namespace ambient
