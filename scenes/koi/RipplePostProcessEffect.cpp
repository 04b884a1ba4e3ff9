#include "scenes/koi/RipplePostProcessEffect.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RipplePostProcessEffect, [](auto& t) {
    t.Field("_renderer", &RipplePostProcessEffect::_renderer)
        .Field("_maxRipples", &RipplePostProcessEffect::_maxRipples);
});

namespace {
const int RIPPLES = Shader::PropertyToID("_Ripples");
const int RIPPLE_TIME = Shader::PropertyToID("_RippleTime");
}  // namespace

void RipplePostProcessEffect::Start() {
    FullScreenPass* pass = _renderer.Get();
    _material = pass ? pass->GetMaterial() : nullptr;
    _rippleDuration =
        _material ? _material->GetFloat("_RippleInDuration") + _material->GetFloat("_RippleOutDuration")
                  : 0.0f;
    _ripples.assign(static_cast<size_t>(std::max(_maxRipples, 0)), Vector4(0.0f, 0.0f, -10.0f, 1.0f));
    if (_material) {
        _material->SetVectorArray(Shader::PropertyName(RIPPLES), _ripples);
        _material->SetFloat(RIPPLE_TIME, SinceOrigin());
    }
}

void RipplePostProcessEffect::Update() {
    // Move the origin on in whole steps and the live ripples with it: their ages stay exactly what
    // they were (a float near 512 loses nothing by subtracting 512), only the numbers stay small.
    const double steps = std::floor((Time::Now() - _timeOrigin) / REBASE_SECONDS);
    if (steps >= 1) {
        const double shift = steps * REBASE_SECONDS;
        _timeOrigin += shift;
        for (Vector4& r : _ripples) r.z = static_cast<float>(static_cast<double>(r.z) - shift);
        if (_material) _material->SetVectorArray(Shader::PropertyName(RIPPLES), _ripples);
    }
    if (_material) _material->SetFloat(RIPPLE_TIME, SinceOrigin());
}

float RipplePostProcessEffect::SinceOrigin() const {
    return static_cast<float>(Time::Now() - _timeOrigin);
}

int RipplePostProcessEffect::FreeSlot() const {
    const float now = SinceOrigin();
    for (size_t i = 0; i < _ripples.size(); ++i)
        if (_ripples[i].z + _rippleDuration < now) return static_cast<int>(i);
    return -1;
}

bool RipplePostProcessEffect::CanSpawnRipple() const {
    return FreeSlot() >= 0;
}

void RipplePostProcessEffect::SpawnRipple(Vector2 worldPosition, float size) {
    if (!IsActiveAndEnabled()) return;
    const int slot = FreeSlot();
    if (slot < 0) {
        Log::Warning("Cannot spawn additional ripple. Max ripples reached.");
        return;
    }
    const Camera* camera = Camera::Main();
    const Vector3 pixel = camera ? camera->WorldToScreenPoint(Vector3(worldPosition.x, worldPosition.y, 0.0f))
                                 : Vector3(worldPosition.x, worldPosition.y, 0.0f);
    _ripples[static_cast<size_t>(slot)] =
        Vector4(pixel.x / static_cast<float>(Screen::Width()), pixel.y / static_cast<float>(Screen::Height()),
                SinceOrigin(), size);
    if (_material) _material->SetVectorArray(Shader::PropertyName(RIPPLES), _ripples);
}

}  // namespace ambient
