/*
 * Registers the bundle's fields by name so that authored data can fill them; it has no behaviour
 * of its own.
 */
#include "scenes/painting/TextureParameterBundle.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Texture.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(TextureParameterBundle, [](auto& t) {
    using B = TextureParameterBundle;
    // An authored internalBiasedProximityVector does not last: the carousel overwrites it from the
    // gains and its own bias whenever it weighs its bundles.
    t.Field("tex", &B::tex)
        .Field("Notes", &B::Notes)
        .Field("LODBlurBase", &B::LODBlurBase)
        .Field("hueBase", &B::hueBase)
        .Field("satBase", &B::satBase)
        .Field("levelsMap", &B::levelsMap)
        .Field("proximityVector", &B::proximityVector)
        .Field("gainsProximityVector", &B::gainsProximityVector)
        .Field("internalBiasedProximityVector", &B::internalBiasedProximityVector);
});

}  // namespace ambient
