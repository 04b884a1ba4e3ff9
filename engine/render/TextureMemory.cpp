#include "engine/render/TextureMemory.h"

#include <atomic>

namespace ambient {

namespace {
// Textures may be freed on a thread other than the one drawing (a package unloaded by its reader).
std::atomic<std::int64_t> g_textureBytes{0};
std::atomic<std::int64_t> g_renderTextureBytes{0};
}  // namespace

void TextureMemory::Add(Kind kind, std::int64_t bytes) {
    (kind == Kind::Texture ? g_textureBytes : g_renderTextureBytes)
        .fetch_add(bytes, std::memory_order_relaxed);
}

std::int64_t TextureMemory::TextureBytes() {
    return g_textureBytes.load(std::memory_order_relaxed);
}

std::int64_t TextureMemory::RenderTextureBytes() {
    return g_renderTextureBytes.load(std::memory_order_relaxed);
}

}  // namespace ambient
