#include "scenes/koi/RipplePostProcessEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldLimits.h"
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
    _ripples.assign(static_cast<size_t>(LimitCount("RipplePostProcessEffect", "_maxRipples", _maxRipples, 0,
                                                   MAX_RIPPLE_SLOTS)),
                    Vector4(0.0f, 0.0f, -10.0f, 1.0f));
    _regions.reserve(_ripples.size());
    if (_material) {
        _material->SetVectorArray(Shader::PropertyName(RIPPLES), _ripples);
        _material->SetFloat(RIPPLE_TIME, SinceOrigin());
    }
    UpdateRegions();
}

void RipplePostProcessEffect::SetLimitToRings(bool limit) {
    _limitToRings = limit;
    UpdateRegions();
}

// The ring's outer edge as the ripple shader draws it (radius plus three and a half packet widths,
// in units of screen height), with a margin for the shader's own rounding; outside it the shader
// leaves the image as it is.
void RipplePostProcessEffect::UpdateRegions() {
    FullScreenPass* pass = _renderer.Get();
    if (!pass) return;
    if (!_limitToRings) {
        pass->Unlimit();
        return;
    }
    const float now = SinceOrigin();
    const float aspect =
        static_cast<float>(std::max(Screen::Width(), 1)) / static_cast<float>(std::max(Screen::Height(), 1));
    _regions.clear();
    for (const Vector4& r : _ripples) {
        const float age = now - r.z;
        if (age < 0.0f || age > _rippleDuration) continue;
        const float radius = r.w * 0.05f + 0.11f * std::sqrt(age) * (0.6f + r.w);
        const float width = 0.012f + 0.02f * r.w + 0.01f * age;
        const float reach = radius + 3.5f * width + 0.01f;
        _regions.push_back(
            Rect::MinMaxRect(r.x - reach / aspect, r.y - reach, r.x + reach / aspect, r.y + reach));
    }
    MergeOverlappingRegions();
    pass->LimitTo(_regions);
}

// Rings near each other would have their shared pixels drawn twice: two squares become the one
// round both where that one is no larger than the two together, until no such pair is left.
void RipplePostProcessEffect::MergeOverlappingRegions() {
    auto area = [](const Rect& r) { return r.width * r.height; };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < _regions.size() && !merged; ++i)
            for (size_t j = i + 1; j < _regions.size() && !merged; ++j) {
                const Rect &a = _regions[i], &b = _regions[j];
                if (!a.Overlaps(b)) continue;
                const Rect both =
                    Rect::MinMaxRect(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()),
                                     std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax()));
                if (area(both) > area(a) + area(b)) continue;
                _regions[i] = both;
                _regions.erase(_regions.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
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
    UpdateRegions();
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
    UpdateRegions();
}

}  // namespace ambient
