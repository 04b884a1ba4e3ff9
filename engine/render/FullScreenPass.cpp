#include "engine/render/FullScreenPass.h"

#include "engine/render/Camera.h"

#include "engine/render/EnabledList.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

namespace {
using Registry = EnabledList<FullScreenPass>;
}  // namespace

void FullScreenPass::SetCamera(Camera* camera) {
    _camera = camera;
}

FullScreenPass::~FullScreenPass() = default;

void FullScreenPass::Execute(RenderTexture& cameraColor) const {
    if (!_isEnabled || !_material) return;
    auto temp = RenderTexture::GetTemporary(cameraColor.Width(), cameraColor.Height(), false);
    Graphics::Blit(cameraColor, *temp, _material.get());
    Graphics::CopyTexture(*temp, cameraColor);
    RenderTexture::ReleaseTemporary(temp);
    RenderTexture::SetActive(&cameraColor);
}

void FullScreenPass::OnEnable() {
    Registry::Of(*this).Add(this);
}
void FullScreenPass::OnDisable() {
    Registry::Of(*this).Remove(this);
}

const std::vector<FullScreenPass*>& FullScreenPass::EnabledPasses() {
    return Registry::Current().Items();
}

}  // namespace ambient
