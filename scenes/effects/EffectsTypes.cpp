#include "scenes/effects/EffectsTypes.h"

#include "engine/data/TypeInfo.h"
#include "engine/render/FieldParticleEffect.h"
#include "maps/MapsTypes.h"
#include "scenes/effects/AffectorMover.h"
#include "scenes/effects/DebugArrows.h"
#include "scenes/effects/DepthScale.h"
#include "scenes/effects/DrawColorMap.h"
#include "scenes/effects/DrawMultipleColorMaps.h"
#include "scenes/effects/EmitByVelocityMap.h"
#include "scenes/effects/EmitGlobalByVelocityMap.h"
#include "scenes/effects/GhostBlendScript.h"
#include "scenes/effects/LeafParticles.h"
#include "scenes/effects/RadarParticleOscillation.h"
#include "scenes/effects/RandomFlowArrows.h"
#include "scenes/effects/RigidBodyToParticle.h"
#include "scenes/effects/SSGhostBlitFeature.h"
#include "scenes/effects/SceneControllerLeaves.h"
#include "scenes/effects/SceneControllerLeavesClose.h"
#include "scenes/effects/VfxController.h"
#include "scenes/effects/WindManager.h"

namespace ambient {

void RegisterEffectsTypes() {
    RegisterMapsTypes();
    TypeOf<DrawColorMap>();
    TypeOf<DrawMultipleColorMaps>();
    TypeOf<DebugArrows>();
    TypeOf<RandomFlowArrows>();
    TypeOf<VfxController>();
    TypeOf<RadarParticleOscillation>();
    // The radar effect: the field particles under the input names the effect controller sets.
    VisualEffectAsset::Register("RadarField", [] {
        FieldParticleEffect::Inputs in;
        in.texture = "RadarDataMapTexture";
        in.attractor = "Coordinate";
        in.gravity = "Mavity";
        return std::make_shared<FieldParticleEffect>(in, FieldParticleEffect::Settings{});
    });
    TypeOf<EmitByVelocityMap>();
    TypeOf<EmitGlobalByVelocityMap>();
    TypeOf<RigidBodyToParticle>();
    TypeOf<WindManager>();
    TypeOf<LeafParticles>();
    TypeOf<SceneControllerLeaves>();
    TypeOf<SceneControllerLeavesClose>();
    TypeOf<DepthScale>();
    TypeOf<AffectorMover>();
    TypeOf<GhostBlendScript>();
    TypeOf<SSGhostFeatureSettings>();
    TypeOf<SSGhostBlitFeature>();
}

}  // namespace ambient
