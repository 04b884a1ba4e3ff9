#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderStats.h"

namespace ambient {

class Camera;
class ImageEffect;
class RenderPass;
class RenderTexture;
class Runtime;

// Draws a runtime's scene: every enabled camera in depth order, each over the enabled renderers
// of that runtime, then the camera's image effects and the full-screen passes, then the overlay.
// The runtime's render hook calls Render once per frame.
class RenderWorld {
public:
    RenderWorld();
    ~RenderWorld();

    // All cameras of `runtime` into `target` (cameras with their own target texture draw there).
    // Without a camera the target is cleared to black.
    void Render(Runtime& runtime, RenderTexture& target);
    // Makes the runtime's frame draw into `target` after its after-frame hooks. The world must
    // outlive the runtime's frames.
    void Attach(Runtime& runtime, std::shared_ptr<RenderTexture> target);
    // One camera, with its effects and passes, into `target`.
    void RenderCamera(Runtime& runtime, Camera& camera, RenderTexture& target);

    // Off: every item is its own draw call (the baseline the batching is measured against).
    void SetBatching(bool on) { _batching = on; }
    bool Batching() const { return _batching; }
    // Above 0: at its first frame, the world collects what that frame will draw and has up to
    // `threads` workers draw those states (see DrawWarmup), beside the warm-up ahead if it still
    // runs, so a driver that compiles per draw state does so in parallel rather than on the frame
    // thread one state after another. Each of the frame's draws waits only for its own program.
    void SetWarmupThreads(int threads) { _warmupThreads = threads; }
    // States the first frame's warm-up drew (0 before it ran, when it could not, or when the
    // warm-up ahead had drawn them all or found them in the driver's cache).
    size_t WarmedStates() const { return _warmedStates; }
    // Wait for the GPU at the end of Render so the frame time includes it.
    void SetWaitForGpu(bool wait) { _waitForGpu = wait; }

    const RenderStats& Stats() const { return _stats; }

private:
    void DrawScene(Runtime& runtime, Camera& camera, RenderTexture& target);
    void DrawItems(RenderTexture& target);
    void WarmUp(Runtime& runtime, RenderTexture& target);

    DrawList _list;
    std::vector<std::uint32_t> _order;
    std::vector<std::uint32_t> _sortedIndices;
    std::vector<Camera*> _cameras;
    std::vector<ImageEffect*> _effects;
    std::vector<RenderPass*> _featurePasses;
    RenderStats _stats;
    bool _batching = true;
    bool _waitForGpu = false;
    int _warmupThreads = 0;
    bool _warmedUp = false;
    size_t _warmedStates = 0;
};

}  // namespace ambient
