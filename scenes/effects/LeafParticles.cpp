/*
 * Passes wind changes on to a particle system; it does no work between calls to MaxForceChanged.
 */
#include "scenes/effects/LeafParticles.h"

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(LeafParticles, [](auto& t) {
    t.Field("LeavesPS", &LeafParticles::LeavesPS).Field("ForceMultiplier", &LeafParticles::ForceMultiplier);
});

void LeafParticles::MaxForceChanged(float newForce, float windXPivot) {
    if (!LeavesPS) return;
    // Only the force is scaled: with a ForceMultiplier of 2, a newForce of 1.5 gives 3 along x,
    // while windXPivot goes through unchanged.
    LeavesPS->SetForceOverLifetime(Vector3(ForceMultiplier * newForce, 0, 0));
    LeavesPS->SetRendererPivot(Vector3(windXPivot, 0, 0));
}

}  // namespace ambient
