/*
 * Registers the theme's fields with the type registry. The strings are the names data sees,
 * separate from the C++ members, so renaming a member alone leaves them unchanged, and a new field
 * needs its own entry.
 */
#include "scenes/koi/ThemeConfiguration.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderAssetCodecs.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(ThemeConfiguration, [](auto& t) {
    using T = ThemeConfiguration;
    t.Field("BackgroundSwatchGradient", &T::BackgroundSwatchGradient)
        .Field("BaseColor", &T::BaseColor)
        .Field("FishColorSaturation", &T::FishColorSaturation)
        .Field("FishUnderwaterColor", &T::FishUnderwaterColor)
        .Field("FishDepthDesaturate", &T::FishDepthDesaturate)
        .Field("GodRaysColor", &T::GodRaysColor)
        .Field("GodRaysIntensity", &T::GodRaysIntensity)
        .Field("FlowerMaterials", &T::FlowerMaterials);
});

}  // namespace ambient
