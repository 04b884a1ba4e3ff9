/*
 * Drives a large tile from two maps, with velocity taking precedence over presence. Each Update
 * first runs VelocityStep; while that returns true, the presence part is skipped. Otherwise
 * presence picks targetState, and a routine copies it to currentState after a delay that grows
 * toward the bottom. The animators are fed from currentState, so what is seen follows the delayed
 * value. cachedState links VelocityStep and VelocityEffect: the first sets it to begin a spin, the
 * second puts it back to -1 at the end.
 */
#include "scenes/tiles/RainbowTileController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RainbowTileController, [](auto& t) {
    using C = RainbowTileController;
    // The last two are starting values only: VelocityStep overwrites both whenever a spin begins.
    t.Field("timeBufferForChange", &C::timeBufferForChange)
        .Field("timeBufferForLeavingState3", &C::timeBufferForLeavingState3)
        .Field("windMillLifeTime", &C::windMillLifeTime)
        .Field("windMillSpeed", &C::windMillSpeed);
});

Animator* RainbowTileController::ContentAnimator() const {
    SceneObject* content = GetSceneObject().FindChild("content");
    return content ? content->GetComponentInChildren<Animator>() : nullptr;
}

// Finds the point where VelocityStep reads the velocity map. It is taken once, so moving the tile
// later does not move it.
void RainbowTileController::Start() {
    if (const Animator* content = ContentAnimator()) {
        const Vector3 p = content->GetTransform().Position();
        centerPoint = Vector2(p.x, p.y);
    } else {
        const Vector3 p = GetTransform().Position();
        centerPoint = Vector2(p.x + 192.0f, p.y + 180.0f);
    }
}

void RainbowTileController::SetContentState(int state) {
    if (Animator* content = ContentAnimator()) content->SetInteger("state", state);
}

void RainbowTileController::Update() {
    const TileOrchestrator* orchestrator = TileOrchestrator::Instance.Get();
    if (!orchestrator) return;
    const TileOrchestrator& o = *orchestrator;
    if (VelocityStep(o)) return;
    MapSource* map = o.presenceMap.Get();
    if (!map) return;

    const float now = static_cast<float>(Time::Now());
    const Vector3 position = GetTransform().Position();
    // Two probes to the right of the tile's position, at a fixed height of 500; one of them in
    // range is enough.
    const float p = map->ReadValueAtWorldPositionClamped(Vector3(position.x + 100.0f, 500.0f, 0.0f));
    const float q = map->ReadValueAtWorldPositionClamped(Vector3(position.x + 250.0f, 500.0f, 0.0f));
    auto inRange = [&o](float v) { return o.ReactionMinDistance < v && v < o.ReactionMaxDistance; };
    int s = targetState;
    // lastTimeHadFocus is set only when the state advances, so presence that stays keeps stepping
    // the tile 0, 1, 2, 0, once per timeBufferForChange.
    if ((inRange(p) || inRange(q)) && now > lastTimeHadFocus + timeBufferForChange) {
        s = (targetState + 1) % STATES;
        if (s == 2) startedState3Time = now;
        lastTimeHadFocus = now;
    }
    // With a buffer of 3 s, state 2 entered at 10 s ends once the clock passes 13 s, even with
    // nobody in range.
    if (s == 2 && now > startedState3Time + timeBufferForLeavingState3) s = 0;

    if (Animator* tile = TileAnimator()) {
        tile->SetBool("rest", currentState == 0);
        tile->SetBool("direction_left", o.PresenceVelocity.x <= 0.0f);
    }
    SetContentState(currentState == 0 ? 2 : currentState);
    if (s != targetState) {
        if (s == 1)
            if (Animator* content = ContentAnimator())
                content->GetTransform().SetLocalRotation(Quaternion::Identity());
        // Set before the delay runs out, so the next frames see no difference and start no second
        // routine. The wait is 0 s at y 720, 0.5 s at 360 and 1 s at 0.
        targetState = s;
        // Large tiles ripple from world y 720 down.
        StartRoutine(SetCurrentStateAfter(position.y / -720.0f + 1.0f, s));
    }
}

bool RainbowTileController::VelocityStep(const TileOrchestrator& o) {
    MapSource* velocity = o.velocityMap.Get();
    if (!velocity || !velocity->IsReady()) return false;
    const float a = velocity->ReadNeighborAbsMaxAtWSClamped(Vector3(centerPoint.x, centerPoint.y, 0.0f));
    if (cachedState != -1) {
        // Compared with the reading that started the spin, which stays fixed until the next one.
        // Each frame above it adds 2 to the life time, up to 4, and resets the speed: 1.0 over the
        // threshold gives 0.8 + 0.4 = 1.2.
        if (a > windMillVelocity) {
            windMillSpeed = 0.8f + (a - o.VelocityThreshold) * 0.4f;
            if (Animator* content = ContentAnimator()) content->SetFloat("spinSpeed", windMillSpeed);
            windMillLifeTime = std::min(windMillLifeTime + 2, 4);
        }
        return true;
    }
    const RadarMotionMonitor* monitor = o.motionMonitor.Get();
    // Without a monitor the map reading alone decides.
    if (!(a > o.VelocityThreshold && (!monitor || monitor->IsInstantMoving()))) return false;
    // State and "rest" are saved before the routine starts, because VelocityEffect changes "rest"
    // and restores both from here.
    cachedState = currentState;
    const Animator* tile = TileAnimator();
    cachedRest = tile ? tile->GetBool("rest") : true;
    windMillVelocity = a;
    windMillLifeTime = 2;
    windMillSpeed = 0.2f + (a - o.VelocityThreshold) * 0.4f;
    if (Animator* content = ContentAnimator()) content->SetFloat("spinSpeed", windMillSpeed);
    StartRoutine(VelocityEffect());
    return true;
}

Routine RainbowTileController::VelocityEffect() {
    if (Animator* tile = TileAnimator()) tile->SetBool("rest", false);
    co_await WaitSeconds(0.5);
    for (int s = cachedState + 1; s <= 2; ++s) SetContentState(s);
    SetContentState(3);
    // A life time of 2 goes to 0 and then -2, which makes two waits or 4 s; raised to 4 it makes
    // three waits or 6 s.
    while (windMillLifeTime >= 0) {
        co_await WaitSeconds(2.0);
        windMillLifeTime -= 2;
    }
    for (int s = 2; s >= cachedState; --s) SetContentState(s);
    SetContentState(cachedState);
    if (Animator* tile = TileAnimator()) tile->SetBool("rest", cachedRest);
    // Last step: from here on VelocityStep may start a new spin and Update looks at presence
    // again.
    cachedState = -1;
}

Routine RainbowTileController::SetCurrentStateAfter(float seconds, int state) {
    co_await WaitSeconds(seconds);
    currentState = state;
}

}  // namespace ambient
