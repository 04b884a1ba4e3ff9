#pragma once
#include <vector>

#include "engine/render/FullScreenPass.h"
#include "engine/scene/Component.h"

namespace ambient {

class Camera;
class RenderTexture;

// One pass a feature hands a camera for one frame. The renderer calls, at the pass's insertion
// point: OnCameraSetup, Configure, Execute, then OnCameraCleanup, which must give back every
// temporary target the other steps took.
class RenderPass {
public:
    virtual ~RenderPass() = default;
    FullScreenPass::InsertionPoint renderPassEvent = FullScreenPass::InsertionPoint::AfterRendering;

    virtual void OnCameraSetup(const Camera& camera, RenderTexture& cameraColor) {}
    virtual void Configure(const RenderTexture& cameraColor) {}
    virtual void Execute(RenderTexture& cameraColor) = 0;
    virtual void OnCameraCleanup() {}
};

// A component that adds passes to every camera's frame (the pipeline's extension point).
class RenderFeature : public Component {
public:
    // Called once per camera and frame, before the camera draws.
    virtual void AddRenderPasses(const Camera& camera, std::vector<RenderPass*>& queue) = 0;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<RenderFeature*>& EnabledFeatures();
};

}  // namespace ambient
