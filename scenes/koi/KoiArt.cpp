/*
 * On waking, looks up the sprite for its kind, puts it on the object's sprite renderer and
 * multiplies in the tint; an object with no sprite renderer is left alone.
 */
#include "scenes/koi/KoiArt.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/DragonflyAnimator.h"
#include "scenes/koi/KoiTextures.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(KoiArt,
                           [](auto& t) { t.Field("_kind", &KoiArt::_kind).Field("_tint", &KoiArt::_tint); });

void KoiArt::Awake() {
    SceneObject& o = GetSceneObject();
    auto* sprite = o.GetComponent<SpriteRenderer>();
    if (!sprite) return;
    if (_kind == "Dragonfly") {
        auto idle = KoiSprite("DragonflyIdle"), fly = KoiSprite("DragonflyFly");
        sprite->SetSprite(idle);
        if (auto* animator = o.GetComponent<DragonflyAnimator>()) animator->SetSprites(idle, fly);
    } else if (auto s = KoiSprite(_kind)) {
        sprite->SetSprite(s);
    } else {
        Log::Warning(fmt::format("KoiArt: no art of kind '{}'", _kind));
        // Leaves before the tint, so an unknown kind keeps the sprite and colour it had.
        return;
    }
    // Multiplies into the renderer's colour instead of replacing it: red 0.8 under a tint of 0.5
    // becomes 0.4, and a white tint changes nothing.
    const Color c = sprite->GetColor();
    sprite->SetColor(Color(c.r * _tint.r, c.g * _tint.g, c.b * _tint.b, c.a * _tint.a));
}

}  // namespace ambient
