#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/render/Renderer.h"

namespace ambient {

class Sprite;

// Draws a sprite as a quad in its object's x-y plane, tinted by a colour. Sprites with the same
// material and texture that follow each other in draw order are drawn in one call.
class SpriteRenderer : public Renderer {
public:
    AMBIENT_REFLECT(SpriteRenderer);

    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = delete;  // copied field by field by the type registry

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    void Collect(DrawList& list, const Camera& camera) override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color{1, 1, 1, 1};
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace ambient
