#include "scenes/effects/EffectsTypes.h"

#include "engine/data/TypeInfo.h"
#include "engine/render/FieldParticleEffect.h"
#include "maps/MapsTypes.h"
#include "scenes/effects/DebugArrows.h"
#include "scenes/effects/DrawColorMap.h"
#include "scenes/effects/DrawMultipleColorMaps.h"
#include "scenes/effects/RadarParticleOscillation.h"
#include "scenes/effects/RandomFlowArrows.h"
#include "scenes/effects/VfxController.h"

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
}

}  // namespace ambient
