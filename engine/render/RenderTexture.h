#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace ambient {

// A texture that can be drawn into: a colour attachment and, optionally, a depth buffer.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depth = true) {
        return std::make_shared<RenderTexture>(width, height, depth);
    }

    bool HasDepth() const { return _depth != 0; }
    std::uint32_t FramebufferId() const { return _framebuffer; }

    void Clear(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);
    // Image order (top row first), RGBA8; `out` is resized and reused.
    void ReadPixels(std::vector<std::uint8_t>& out) const;

    // The target drawing goes to when nothing else is named (set by the renderer and by blits).
    static RenderTexture* Active();
    static void SetActive(RenderTexture* target);
    void Bind();

    // Pooled targets for passes that live for one frame or less. A released target may be handed
    // out again by the next GetTemporary of the same size and depth.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, bool depth = false);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);

private:
    std::uint32_t _framebuffer = 0;
    std::uint32_t _depth = 0;
};

}  // namespace ambient
