/*
 * Turns a sprite into one textured quad per Collect call. The corners are laid out around the
 * pivot in local units, moved to world space here on the CPU, and written into a draw list item
 * between BeginItem and EndItem.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

namespace ambient {

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
    return Material::Default("Sprites/Default");
}

void SpriteRenderer::Collect(DrawList& list, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (!_sprite || !material) return;
    const Texture& texture = *_sprite->GetTexture();
    const Rect& r = _sprite->GetRect();
    const float ppu = _sprite->PixelsPerUnit();
    const float w = r.width / ppu, h = r.height / ppu;
    // Puts the pivot at the local origin: a 200 x 100 pixel rect at 100 pixels per unit is 2 x 1
    // units, and a pivot of (0.5, 0.5) starts it at (-1, -0.5).
    const float x0 = -_sprite->Pivot().x * w, y0 = -_sprite->Pivot().y * h;
    float u0 = r.x / texture.Width(), u1 = (r.x + r.width) / texture.Width();
    float v0 = r.y / texture.Height(), v1 = (r.y + r.height) / texture.Height();
    // Flipping swaps texture coordinates only, so the quad keeps its place even with an off-centre
    // pivot.
    if (_flipX) std::swap(u0, u1);
    if (_flipY) std::swap(v0, v1);

    const Matrix4x4 world = GetTransform().LocalToWorldMatrix();
    const Vector3 centre = world.MultiplyPoint3x4(Vector3(0, 0, 0));
    list.BeginItem(*material, &texture, SortingLayerID(), SortingOrder(),
                   camera.WorldToCameraPoint(centre).z);
    std::uint32_t first = 0;
    RenderVertex* v = list.AddVertices(4, first);
    const float xs[4] = {x0, x0 + w, x0 + w, x0};
    const float ys[4] = {y0, y0, y0 + h, y0 + h};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    const std::uint8_t cr = render_math::ColorByte(_color.r), cg = render_math::ColorByte(_color.g),
                       cb = render_math::ColorByte(_color.b), ca = render_math::ColorByte(_color.a);
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = world.MultiplyPoint3x4(Vector3(xs[i], ys[i], 0));
        v[i] = RenderVertex{p.x, p.y, p.z, us[i], vs[i], cr, cg, cb, ca};
    }
    list.AddQuad(first);
    list.EndItem();
}

}  // namespace ambient
