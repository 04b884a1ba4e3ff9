#pragma once
#include <array>

namespace ambient {

class Material;
class Texture;

// The painterly material's six layers: three distortion and three colour layers, each with a texture,
// a mix and (for the proximity carousel) blur, saturation, hue and levels parameters. The ids are
// looked up once, so writing them every frame allocates nothing.
struct CarouselLayers {
    static constexpr int COUNT = 3;
    struct Ids {
        std::array<int, COUNT> texture, mix, blur, saturation, hue, remap;
    };
    static const Ids& Distortion();
    static const Ids& Color();
};

}  // namespace ambient
