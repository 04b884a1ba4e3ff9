/*
 * On the frame the space key goes down, passes _depth and _duration to the referenced
 * FishAnimator. Holding the key sends no repeats, and a handle that yields no animator makes the
 * press do nothing.
 */
#include "scenes/koi/SpaceToDive.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "scenes/koi/FishAnimator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(SpaceToDive, [](auto& t) {
    t.Field("_fishAnimatorManual", &SpaceToDive::_fishAnimatorManual)
        .Field("_depth", &SpaceToDive::_depth)
        .Field("_duration", &SpaceToDive::_duration);
});

void SpaceToDive::Update() {
    if (!Input::GetKeyDown(KeyCode::Space)) return;
    if (FishAnimator* animator = _fishAnimatorManual.Get()) animator->ChangeDepth(_depth, _duration);
}

}  // namespace ambient
