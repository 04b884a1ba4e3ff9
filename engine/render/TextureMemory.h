#pragma once
#include <cstdint>

namespace ambient {

// Bytes of GPU storage held by live textures and render textures (colour, multisampled colour and
// depth buffers), counted where the storage is made and freed. The GL context is the process's, so
// the figures are too; the memory read-out shows them.
class TextureMemory {
public:
    enum class Kind { Texture, RenderTexture };

    static void Add(Kind kind, std::int64_t bytes);
    static void Remove(Kind kind, std::int64_t bytes) { Add(kind, -bytes); }

    static std::int64_t TextureBytes();
    static std::int64_t RenderTextureBytes();
    static std::int64_t TotalBytes() { return TextureBytes() + RenderTextureBytes(); }
};

}  // namespace ambient
