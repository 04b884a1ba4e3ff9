#pragma once

namespace ambient {

class Material;
class RenderTexture;
class Texture;

// Full-screen copies between targets.
class Graphics {
public:
    // Draws `source` over the whole of `destination` through `material` (its "_MainTex" is the
    // source), or copies it unchanged without a material. Leaves `destination` active.
    static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr);
    // Copies pixels of equal-sized targets without a shader.
    static void CopyTexture(const RenderTexture& source, RenderTexture& destination);
};

}  // namespace ambient
