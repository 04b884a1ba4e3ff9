#include "scenes/effects/EffectsTypes.h"

#include "engine/render/FieldParticleEffect.h"
#include "maps/MapsTypes.h"

namespace ambient {

void RegisterEffectsTypes() {
    RegisterMapsTypes();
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
