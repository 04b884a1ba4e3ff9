/*
 * Builds the shader property ids for the two kinds of layer. Make composes the names from the kind
 * and the layer number; Distortion and Color each run it once, on first use, and return the same
 * static table from then on.
 */
#include "scenes/painting/CarouselLayers.h"

#include <string>

#include "engine/render/Shader.h"

namespace ambient {

namespace {

CarouselLayers::Ids Make(const std::string& kind) {
    CarouselLayers::Ids ids;
    for (int i = 0; i < CarouselLayers::COUNT; ++i) {
        // Shader names count from 1: index 0 of the colour mixes is _Color_Mix_1.
        const std::string n = std::to_string(i + 1);
        ids.texture[i] = Shader::PropertyToID("_" + kind + "_" + n);
        ids.mix[i] = Shader::PropertyToID("_" + kind + "_Mix_" + n);
        ids.blur[i] = Shader::PropertyToID("_" + kind + "_LOD_Blur_" + n);
        ids.saturation[i] = Shader::PropertyToID("_" + kind + "_Saturation_" + n);
        ids.hue[i] = Shader::PropertyToID("_" + kind + "_Hue_Shift_" + n);
        ids.remap[i] = Shader::PropertyToID("_" + kind + "_Remap_" + n);
    }
    return ids;
}

}  // namespace

const CarouselLayers::Ids& CarouselLayers::Distortion() {
    static const Ids ids = Make("Distort");
    return ids;
}

const CarouselLayers::Ids& CarouselLayers::Color() {
    static const Ids ids = Make("Color");
    return ids;
}

}  // namespace ambient
