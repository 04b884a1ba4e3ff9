/*
 * Owns one full-screen pass and offers it to the renderer for each camera. Awake builds the pass
 * from the settings, and AddRenderPasses refreshes it from them before queueing it.
 */
#include "scenes/effects/SSGhostBlitFeature.h"

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(SSGhostFeatureSettings, [](auto& t) {
    t.Field("IsEnabled", &SSGhostFeatureSettings::IsEnabled)
        .Field("WhenToInsert", &SSGhostFeatureSettings::WhenToInsert)
        .Field("MaterialToBlit", &SSGhostFeatureSettings::MaterialToBlit);
});

AMBIENT_REGISTER_COMPONENT(SSGhostBlitFeature,
                           [](auto& t) { t.Field("settings", &SSGhostBlitFeature::settings); });

void SSGhostBlitFeature::Awake() {
    myRenderPass =
        std::make_unique<SSGhostRenderPass>(PROFILER_TAG, settings.WhenToInsert, settings.MaterialToBlit);
}

void SSGhostBlitFeature::AddRenderPasses(const Camera&, std::vector<RenderPass*>& queue) {
    // Before Awake there is no pass to queue, so the call does nothing, just as when the feature
    // is disabled.
    if (!settings.IsEnabled || !myRenderPass) return;
    // Settings edited since creation reach the pass.
    myRenderPass->materialToBlit = settings.MaterialToBlit;
    myRenderPass->renderPassEvent = settings.WhenToInsert;
    // The queue receives a plain pointer while the feature keeps ownership, so the feature must
    // outlive the use of the queue.
    queue.push_back(myRenderPass.get());
}

}  // namespace ambient
