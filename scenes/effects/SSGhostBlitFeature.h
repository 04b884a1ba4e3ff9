/*
 * Declares a render feature and its editable settings: a switch, an insertion point and a
 * material. The feature holds a single pass object that is reused for all cameras and frames.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFeature.h"
#include "scenes/effects/SSGhostRenderPass.h"

namespace ambient {

struct SSGhostFeatureSettings {
    AMBIENT_REFLECT(SSGhostFeatureSettings);
    bool IsEnabled = true;
    FullScreenPass::InsertionPoint WhenToInsert = FullScreenPass::InsertionPoint::AfterRendering;
    std::shared_ptr<Material> MaterialToBlit;
};

// Puts one full-screen material pass into every camera's frame at a chosen point.
class SSGhostBlitFeature : public RenderFeature {
public:
    AMBIENT_REFLECT(SSGhostBlitFeature);

    SSGhostFeatureSettings settings;

    void Awake() override;
    void AddRenderPasses(const Camera& camera, std::vector<RenderPass*>& queue) override;
    // Null until Awake has run.
    SSGhostRenderPass* Pass() const { return myRenderPass.get(); }

    static constexpr const char* PROFILER_TAG = "SS Ghost custom pass";

private:
    // Sole owner of the pass; the render queue and Pass() hand out borrowed pointers that end with
    // the feature.
    std::unique_ptr<SSGhostRenderPass> myRenderPass;
};

}  // namespace ambient
