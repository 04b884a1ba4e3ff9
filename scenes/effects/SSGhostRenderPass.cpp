/*
 * Applies a material to a camera's colour target by way of a temporary texture. Set-up remembers
 * the target, Configure takes the temporary, Execute draws and copies back, and clean-up returns
 * what was taken, so the calls have to come in that order.
 */
#include "scenes/effects/SSGhostRenderPass.h"

#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"

namespace ambient {

SSGhostRenderPass::SSGhostRenderPass(std::string tag, FullScreenPass::InsertionPoint when,
                                     std::shared_ptr<Material> material)
    : profilerTag(std::move(tag)),
      materialToBlit(std::move(material)),
      destA(Shader::PropertyToID("_TempRT")),
      destB(Shader::PropertyToID("_TempRTB")) {
    renderPassEvent = when;
}

void SSGhostRenderPass::OnCameraSetup(const Camera&, RenderTexture& cameraColor) {
    cameraColorTargetIdent = source = &cameraColor;
    // Bilinear like every pooled target; no depth buffer.
    _tempRT = RenderTexture::GetTemporary(cameraColor.Width(), cameraColor.Height(), false);
}

void SSGhostRenderPass::Configure(const RenderTexture& cameraColor) {
    tempTexture = RenderTexture::GetTemporary(cameraColor.Width(), cameraColor.Height(), false);
}

void SSGhostRenderPass::Execute(RenderTexture& cameraColor) {
    RenderTexture& target = cameraColorTargetIdent ? *cameraColorTargetIdent : cameraColor;
    // Without a material, or before Configure has supplied the temporary, the camera's picture is
    // left unchanged.
    if (!materialToBlit || !tempTexture) return;
    // The material reads the target while drawing, so the result goes to a separate texture of the
    // same size and is then copied back.
    Graphics::Blit(target, *tempTexture, materialToBlit.get());
    Graphics::CopyTexture(*tempTexture, target);
}

void SSGhostRenderPass::OnCameraCleanup() {
    RenderTexture::ReleaseTemporary(tempTexture);
    RenderTexture::ReleaseTemporary(_tempRT);
    tempTexture.reset();
    _tempRT.reset();
    // The target belongs to the camera, so the pointer is dropped here and cannot be used in a
    // later frame.
    cameraColorTargetIdent = nullptr;
    source = nullptr;
}

}  // namespace ambient
