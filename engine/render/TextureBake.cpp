/*
 * Draws a material into a render texture when the component starts, and again whenever Bake is
 * called. The material and target come from SetBake or from the registered fields, and must be set
 * before Start for the first draw to happen.
 */
#include "engine/render/TextureBake.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TextureBake, [](auto& t) {
    t.Field("_material", &TextureBake::_material).Field("_target", &TextureBake::_target);
});

void TextureBake::SetBake(std::shared_ptr<Material> material, std::shared_ptr<RenderTexture> target) {
    _material = std::move(material);
    _target = std::move(target);
}

void TextureBake::Bake() {
    if (!_material || !_target) return;
    // Remembered and set again after the blit, so a bake in the middle of other drawing leaves the
    // caller's target active.
    RenderTexture* previous = RenderTexture::Active();
    Graphics::Blit(*Texture::White(), *_target, _material.get());
    RenderTexture::SetActive(previous);
}

void TextureBake::Start() {
    Bake();
}

}  // namespace ambient
