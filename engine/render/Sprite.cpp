/*
 * Builds sprites from a texture, a pixel rect, a pivot and a scale, throwing on a missing texture
 * or a scale that is not positive. The rect is stored as given.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>

#include "engine/render/Texture.h"

namespace ambient {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    // Written as a negation so that NaN is rejected too.
    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("pixels per unit must be positive");
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_pixelsPerUnit = pixelsPerUnit;
    s->_name = s->_texture->Name();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    // Needs the texture's size, so it comes before the move below.
    const Rect rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), rect, Vector2(0.5f, 0.5f), pixelsPerUnit);
}

}  // namespace ambient
