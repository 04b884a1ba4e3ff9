#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector4.h"
#include "engine/data/Reflect.h"
#include "scenes/painting/ProximityVector.h"

namespace ambient {

class Texture;

// One candidate texture of a carousel with its look (blur, hue, saturation, levels) and the
// environment it suits.
struct TextureParameterBundle {
    std::shared_ptr<Texture> tex;
    std::string Notes;
    float LODBlurBase = 0;
    float hueBase = 0;
    float satBase = 1;
    Vector4 levelsMap{0, 1, 0, 1};
    ProximityVector proximityVector;
    ProximityVector gainsProximityVector{1.0f};
    ProximityVector internalBiasedProximityVector{1.0f};
};
AMBIENT_DECLARE_TYPE(TextureParameterBundle);

}  // namespace ambient
