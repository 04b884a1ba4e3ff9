#include "engine/render/FullScreenPass.h"

#include <algorithm>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

namespace {
std::vector<FullScreenPass*>& Registry() {
    static std::vector<FullScreenPass*> passes;
    return passes;
}
}  // namespace

FullScreenPass::FullScreenPass(const FullScreenPass& other)
    : Component(other),
      _material(other._material),
      _whenToInsert(other._whenToInsert),
      _isEnabled(other._isEnabled),
      _profilerTag(other._profilerTag) {}

FullScreenPass::~FullScreenPass() {
    Unregister();
}

void FullScreenPass::Execute(RenderTexture& cameraColor) const {
    if (!_isEnabled || !_material) return;
    auto temp = RenderTexture::GetTemporary(cameraColor.Width(), cameraColor.Height(), false);
    Graphics::Blit(cameraColor, *temp, _material.get());
    Graphics::CopyTexture(*temp, cameraColor);
    RenderTexture::ReleaseTemporary(temp);
    RenderTexture::SetActive(&cameraColor);
}

void FullScreenPass::OnEnable() {
    if (!_registered) {
        Registry().push_back(this);
        _registered = true;
    }
}
void FullScreenPass::OnDisable() {
    Unregister();
}

void FullScreenPass::Unregister() {
    if (!_registered) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    _registered = false;
}

const std::vector<FullScreenPass*>& FullScreenPass::EnabledPasses() {
    return Registry();
}

}  // namespace ambient
