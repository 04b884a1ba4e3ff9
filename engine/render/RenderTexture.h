#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace ambient {

// A texture that can be drawn into: a colour attachment and, optionally, a depth buffer. With
// more than one sample per pixel, drawing goes to multisampled buffers whose average is resolved
// into the texture before anything samples, reads or copies it (smooth edges on lines and meshes).
class RenderTexture : public Texture {
public:
    // `samples` is clamped to what the GL offers; 1 draws straight into the texture.
    RenderTexture(int width, int height, bool depth = true, int samples = 1);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depth = true, int samples = 1) {
        return std::make_shared<RenderTexture>(width, height, depth, samples);
    }

    bool HasDepth() const { return _hasDepth; }
    int Samples() const { return _samples; }
    // The single-sample framebuffer of the texture (resolved first).
    std::uint32_t FramebufferId() const {
        Resolve();
        return _framebuffer;
    }
    // Averages the samples drawn since the last resolve into the texture.
    void Resolve() const;

    // On, drawing goes straight into the texture past the samples (resolved first): for a camera
    // that wants no smoothing of edges, and for passes that change a few parts of a finished
    // image, which then need neither a copy back into the samples nor a second resolve. Off again,
    // the texture's image is carried into the samples before the next draw, unless a colour clear
    // comes first (as a camera's frame starts). Without samples it changes nothing.
    void SetSingleSampleDrawing(bool on);
    bool DrawsSingleSample() const { return _samples == 1 || _singleSample; }
    void PrepareForSampling() const override { Resolve(); }

    void Clear(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);
    // Image order (top row first), RGBA8; `out` is resized and reused.
    void ReadPixels(std::vector<std::uint8_t>& out) const;

    // The target drawing goes to when nothing else is named (set by the renderer and by blits).
    static RenderTexture* Active();
    static void SetActive(RenderTexture* target);
    void Bind();

    // Pooled targets for passes that live for one frame or less. A released target may be handed
    // out again by the next GetTemporary of the same size and depth.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, bool depth = false,
                                                       int samples = 1);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    // Targets the pool holds, and how many of them are handed out: a pass that forgets to release
    // makes the first grow frame after frame.
    static int TemporaryCount();
    static int TemporariesInUse();

    // A render texture with no GPU objects, never to be drawn into or destroyed: for checks that
    // only need the type (see PackageAssets::StandIn).
    static std::shared_ptr<RenderTexture> StandIn();

private:
    RenderTexture() = default;
    // Puts the active target's framebuffer back after a copy or resolve used other bindings.
    static void RestoreActive();
    // Where drawing goes now: the samples (made on first use) or the texture.
    std::uint32_t DrawFramebuffer();
    void MakeSamples();
    void CarryIntoSamples();

    std::uint32_t _framebuffer = 0;
    std::uint32_t _depth = 0;
    std::uint32_t _msaaFramebuffer = 0;
    std::uint32_t _msaaColor = 0;
    int _samples = 1;
    int _requestedSamples = 1;  // pooled temporaries match on what was asked for
    bool _hasDepth = false;
    mutable bool _unresolved = false;
    bool _singleSample = false;
    bool _carryPending = false;      // the texture holds a newer image than the samples
    std::uint32_t _singleDepth = 0;  // depth beside the texture, made when first drawn past the samples
};

}  // namespace ambient
