#pragma once
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Material;
class RenderTexture;

// Draws a material over the whole of a render texture once, when it starts: the parts of an image
// that never change (a floor's noise) are made at load instead of in every frame. The material's
// shader draws full-screen (positions already in clip space) and reads no clock.
class TextureBake : public Component {
public:
    TextureBake() = default;
    void SetBake(std::shared_ptr<Material> material, std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& Target() const { return _target; }

    // Draws again (after the material changed); nothing without a material or a target.
    void Bake();
    void Start() override;

    AMBIENT_REFLECT(TextureBake);

private:
    std::shared_ptr<Material> _material;
    std::shared_ptr<RenderTexture> _target;
};

}  // namespace ambient
