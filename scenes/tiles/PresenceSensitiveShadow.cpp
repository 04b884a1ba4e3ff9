/*
 * Slides a shadow between a hidden and a shown pose whenever the orchestrator's presence flag
 * changes. Update only detects the change and swaps the running routine for a new one; Transition
 * then moves the local position and the clip margin together, frame by frame.
 */
#include "scenes/tiles/PresenceSensitiveShadow.h"

#include "engine/core/Time.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileClipBoundary.h"
#include "scenes/tiles/TileClipRoot.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(PresenceSensitiveShadow,
                           [](auto& t) { t.Field("presence", &PresenceSensitiveShadow::presence); });

void PresenceSensitiveShadow::Update() {
    const TileOrchestrator* o = TileOrchestrator::Instance.Get();
    if (!o || o->foundPresence == presence) return;
    presence = o->foundPresence;
    // The old slide is stopped first, or two routines would write the same position and margin.
    StopRoutine(_transition);
    _transition = StartRoutine(Transition(!presence));
}

Routine PresenceSensitiveShadow::Transition(bool show) {
    const TileOrchestrator* o = TileOrchestrator::Instance.Get();
    if (!o) co_return;
    // The start time stays a double so that the small difference taken from it below keeps its
    // precision after a long run.
    const double start = Time::Now();
    const Vector3 targetOffset = show ? o->shadowOffset : Vector3();
    const TileClipRoot* clip = TileClipRoot::Above(GetTransform());
    const Vector2 targetMargin = show && clip ? clip->ShadowMargin() : Vector2();
    // Starting from the present pose lets a slide that is reversed halfway turn back without a
    // jump, though it still takes the full duration.
    const Vector3 fromOffset = GetTransform().LocalPosition();
    TileClipBoundary* boundary = GetComponent<TileClipBoundary>();
    const Vector2 fromMargin = boundary ? boundary->margin : Vector2();
    // Targets and duration are read once, so a change to the orchestrator's settings takes effect
    // from the next slide.
    const float duration = o->shadowExpandDuration;
    while (true) {
        // A duration of 0 (or less) has no in-between: the targets are set at once.
        const float p = duration > 0.0f ? static_cast<float>(Time::Now() - start) / duration : 2.0f;
        // Past the end the exact targets are written, so no interpolation remainder is left. With
        // a duration of 2, half a second in gives p = 0.25.
        if (p > 1.0f) {
            GetTransform().SetLocalPosition(targetOffset);
            if (boundary) boundary->margin = targetMargin;
            co_return;
        }
        GetTransform().SetLocalPosition(Vector3::Lerp(fromOffset, targetOffset, p));
        if (boundary) boundary->margin = Vector2::Lerp(fromMargin, targetMargin, p);
        co_await EndOfFrame();
    }
}

}  // namespace ambient
