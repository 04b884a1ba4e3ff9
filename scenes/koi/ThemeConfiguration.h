/*
 * Plain data for one theme: colours, strengths and flower materials whose ownership is shared. The
 * initialisers give the values a theme has before anything is loaded into it; the gradient and
 * material list start default-constructed.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Gradient.h"
#include "engine/data/Reflect.h"

namespace ambient {

class Material;

// The koi pond's colour theme.
struct ThemeConfiguration {
    Gradient BackgroundSwatchGradient;
    Color BaseColor{0.0f, 0.0f, 0.0f, 1.0f};
    float FishColorSaturation = 1.0f;
    Color FishUnderwaterColor{0.0f, 0.2f, 0.3f, 1.0f};
    float FishDepthDesaturate = 0.5f;
    Color GodRaysColor{1.0f, 1.0f, 1.0f, 1.0f};
    float GodRaysIntensity = 1.0f;
    std::vector<std::shared_ptr<Material>> FlowerMaterials;
};

AMBIENT_DECLARE_TYPE(ThemeConfiguration);

}  // namespace ambient
