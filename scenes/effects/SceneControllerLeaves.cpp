/*
 * Steers the wind of near and far leaves from one tracked position. On each Update the tracked x
 * is multiplied by 10, so 0.3 gives a force of 3, and both receivers get the same value.
 */
#include "scenes/effects/SceneControllerLeaves.h"

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(SceneControllerLeaves, [](auto& t) {
    t.Field("LeafWindManager", &SceneControllerLeaves::LeafWindManager)
        .Field("BackgroundLeaves", &SceneControllerLeaves::BackgroundLeaves)
        .Field("trackCenter", &SceneControllerLeaves::trackCenter);
});

void SceneControllerLeaves::Update() {
    // Without a tracker both winds keep their last force.
    if (!trackCenter) return;
    const float f = 10.0f * trackCenter->GetNewPos().x;
    if (LeafWindManager) LeafWindManager->windForceLeftRight = f;
    if (BackgroundLeaves) BackgroundLeaves->MaxForceChanged(f, 2);
}

}  // namespace ambient
