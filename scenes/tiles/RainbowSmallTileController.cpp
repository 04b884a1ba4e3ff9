/*
 * Steps a tile through its states while the presence map shows someone within reaction range, and
 * passes the current state to its animators. Update picks a new target state and hands it to
 * ScheduleCurrentState; WaveStep runs on every update that finds an orchestrator, even while the
 * map is not ready.
 */
#include "scenes/tiles/RainbowSmallTileController.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RainbowSmallTileController, [](auto& t) {
    using C = RainbowSmallTileController;
    t.Field("backdropShadow", &C::backdropShadow).Field("contentRoot", &C::contentRoot);
});

void RainbowSmallTileController::Update() {
    const TileOrchestrator* orchestrator = TileOrchestrator::Instance.Get();
    if (!orchestrator) return;
    const TileOrchestrator& o = *orchestrator;
    const float now = static_cast<float>(Time::Now());
    MapSource* map = o.presenceMap.Get();
    if (!map || !map->IsReady()) {
        WaveStep(o, now);
        return;
    }
    const Vector3 position = GetTransform().Position();
    // Only the tile's x matters here, so tiles in one column read the same value.
    const float v = map->ReadValueAtWorldPositionClamped(Vector3(position.x + 50.0f, 500.0f, 0.0f));
    const bool focus = o.ReactionMinDistance < v && v < o.ReactionMaxDistance;
    int s = targetState;
    // The time is stored only on a step, so focus that is held steps again after each buffer: with
    // a buffer of 5, a step at 10 allows the next just after 15.
    if (focus && now > lastTimeHadFocus + o.StateTimeBufferForChange) {
        s = (targetState + 1) % STATES;
        // The direction is taken on steps to 0 and 1 and kept on the step to 2.
        if (s < 2) loadedInDirectionLeft = o.PresenceVelocity.x > 0.0f;
        lastTimeHadFocus = now;
    }
    if (Animator* tile = TileAnimator()) {
        tile->SetBool("rest", currentState == 0);
        tile->SetBool("direction_left", loadedInDirectionLeft);
    }
    // The animators follow currentState, not the new target; state 0 is sent as 2, so the content
    // animator gets the same number for both.
    if (Animator* content = Shape()) content->SetInteger("state", currentState == 0 ? 2 : currentState);
    if (s != targetState) {
        if (s == 1)
            if (Animator* content = Shape()) content->GetTransform().SetLocalRotation(Quaternion::Identity());
        targetState = s;
        ScheduleCurrentState(s);
    }
    lastUpdateHadFocus = focus;
    WaveStep(o, now);
}

}  // namespace ambient
