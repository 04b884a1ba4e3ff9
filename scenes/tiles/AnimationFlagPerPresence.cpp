/*
 * Samples the orchestrator's presence map at the object's x on each update and passes the result
 * to the animator as flags, doing nothing while the orchestrator, the animator or the map is
 * missing.
 */
#include "scenes/tiles/AnimationFlagPerPresence.h"

#include "engine/animation/Animator.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(AnimationFlagPerPresence,
                           [](auto& t) { t.Field("inverseFocus", &AnimationFlagPerPresence::inverseFocus); });

void AnimationFlagPerPresence::Update() {
    const TileOrchestrator* o = TileOrchestrator::Instance.Get();
    Animator* animator = GetComponent<Animator>();
    if (!o || !animator) return;
    MapSource* map = o->presenceMap.Get();
    if (!map) return;
    const float x = GetTransform().Position().x;
    const float p = map->ReadValueAtWorldPositionClamped(Vector3(x, 10.0f, 0.0f));
    // A second sample one unit along x; a value strictly between the limits at either point is
    // enough for focus.
    const float q = map->ReadValueAtWorldPositionClamped(Vector3(x + 1.0f, 10.0f, 0.0f));
    auto inRange = [o](float v) { return o->ReactionMinDistance < v && v < o->ReactionMaxDistance; };
    const bool focused = inRange(p) || inRange(q);
    // The inequality works as an exclusive or: with `inverseFocus` set, the flag is true when
    // neither sample is in range.
    if (animator->HasParameter("Focused")) animator->SetBool("Focused", focused != inverseFocus);
    if (animator->HasParameter("Presence")) animator->SetBool("Presence", o->foundPresence);
}

}  // namespace ambient
