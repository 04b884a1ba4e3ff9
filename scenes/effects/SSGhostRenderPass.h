#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

// One full-screen material pass over a camera's colour target: the target is drawn through the
// material's first pass into a temporary and copied back. Every temporary the camera set-up and
// the configuration take is given back at clean-up, so a running scene holds none between frames.
class SSGhostRenderPass : public RenderPass {
public:
    SSGhostRenderPass(std::string profilerTag, FullScreenPass::InsertionPoint when,
                      std::shared_ptr<Material> materialToBlit);

    std::string profilerTag;
    std::shared_ptr<Material> materialToBlit;
    RenderTexture* cameraColorTargetIdent = nullptr;
    std::shared_ptr<RenderTexture> tempTexture;
    RenderTexture* source = nullptr;
    int destA, destB;

    void OnCameraSetup(const Camera& camera, RenderTexture& cameraColor) override;
    void Configure(const RenderTexture& cameraColor) override;
    void Execute(RenderTexture& cameraColor) override;
    void OnCameraCleanup() override;

private:
    std::shared_ptr<RenderTexture> _tempRT;
};

}  // namespace ambient
