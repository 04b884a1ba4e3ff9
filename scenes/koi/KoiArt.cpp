#include "scenes/koi/KoiArt.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "scenes/koi/DragonflyAnimator.h"
#include "scenes/koi/KoiShaders.h"
#include "scenes/koi/KoiTextures.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(KoiArt,
                           [](auto& t) { t.Field("_kind", &KoiArt::_kind).Field("_tint", &KoiArt::_tint); });

KoiArt::KoiArt(const KoiArt& other) : Component(other), _kind(other._kind), _tint(other._tint) {}

void KoiArt::Awake() {
    SceneObject& o = GetSceneObject();
    if (_kind == "Water" || _kind == "LightShafts") {
        auto* renderer = o.GetComponent<MeshRenderer>();
        std::shared_ptr<Shader> shader = KoiShader(_kind == "Water" ? "Koi/Water" : "Koi/LightShafts");
        if (!renderer || !shader) return;
        renderer->SetMesh(Mesh::Quad());
        renderer->SetSharedMaterial(std::make_shared<Material>(shader));
        return;
    }
    if (_kind == "Ripples") {
        auto* pass = o.GetComponent<FullScreenPass>();
        std::shared_ptr<Shader> shader = KoiShader("Koi/Ripples");
        if (!pass || !shader) return;
        _passMaterial = std::make_shared<Material>(shader);
        pass->SetMaterial(_passMaterial);
        return;
    }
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
        return;
    }
    const Color c = sprite->GetColor();
    sprite->SetColor(Color(c.r * _tint.r, c.g * _tint.g, c.b * _tint.b, c.a * _tint.a));
}

void KoiArt::Update() {
    if (_passMaterial) _passMaterial->SetFloat("_RippleTime", static_cast<float>(Time::Now()));
}

}  // namespace ambient
