/*
 * Works out the world rectangle a sprite may show in and passes it to the sprite's material. Start
 * looks up the clip roots and the material once, so a later change of parent or material is not
 * noticed until Start runs again. Update reads the roots' positions and limits afresh, so a root
 * that moves or is resized carries the clip with it.
 */
#include "scenes/tiles/TileClipBoundary.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Vector4.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TileClipBoundary, [](auto& t) { t.Field("margin", &TileClipBoundary::margin); });

namespace {
int MinId() {
    static const int id = Shader::PropertyToID("_min");
    return id;
}
int MaxId() {
    static const int id = Shader::PropertyToID("_max");
    return id;
}
}  // namespace

void TileClipBoundary::Start() {
    TileClipRoot* nearest = TileClipRoot::Above(GetTransform());
    if (nearest && nearest->SubRoot) {
        subRoot = Handle<TileClipRoot>(nearest);
        // The search for the outer root begins at the sub-root's parent, because Above also tests
        // the object it is given and would return the sub-root again.
        const Transform* parent = nearest->GetTransform().Parent();
        root = Handle<TileClipRoot>(parent ? TileClipRoot::Above(*parent) : nullptr);
    } else {
        root = Handle<TileClipRoot>(nearest);
        subRoot = Handle<TileClipRoot>();
    }
    if (!root)
        Log::Warning("TileClipBoundary on " + Name() +
                     ": no TileClipRoot above it; its sprite is not clipped.");
    Renderer* renderer = GetComponent<Renderer>();
    _material = renderer ? renderer->GetMaterial() : nullptr;
}

void TileClipBoundary::Update() {
    const TileClipRoot* r = root.Get();
    if (!r || !_material) return;
    const Vector3 p = r->GetTransform().Position();
    // Only the root's position is added to its limits, so its scale and rotation have no effect
    // here. margin.y lifts the bottom edge alone: a root at y = 2 with localMin.y = 0 and margin.y
    // = 0.1 clips below 2.1.
    Vector4 lo(p.x + r->LocalMin().x, p.y + r->LocalMin().y + margin.y, 0.0f, 0.0f);
    Vector4 hi(p.x + r->LocalMax().x, p.y + r->LocalMax().y, 0.0f, 0.0f);
    if (const TileClipRoot* s = subRoot.Get()) {
        const Vector3 q = s->GetTransform().Position();
        // Intersects the two rectangles: the larger minimum and the smaller maximum win. A root
        // spanning x 0 to 1 and a sub-root spanning 0.5 to 1.5 leave 0.5 to 1.
        lo.x = std::max(lo.x, q.x + s->LocalMin().x);
        lo.y = std::max(lo.y, q.y + s->LocalMin().y + margin.y);
        hi.x = std::min(hi.x, q.x + s->LocalMax().x);
        hi.y = std::min(hi.y, q.y + s->LocalMax().y);
    }
    _material->SetVector(MinId(), lo);
    _material->SetVector(MaxId(), hi);
}

}  // namespace ambient
