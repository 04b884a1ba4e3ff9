#pragma once

namespace ambient {

class RenderTexture;

// Implemented by components on a camera's object that work on the camera's finished image.
// `source` holds what the camera drew; the effect must fill `destination` (a Graphics::Blit with
// its material is the usual way). Effects of one camera run in component order, each reading the
// previous one's output.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace ambient
