/*
 * Hides a list of sprites at start, waits a random time, then raises each one's alpha back to the
 * value it had before. One routine does all of it, and the stored alphas share their indices with
 * the sprite list, so the list must keep its order and size while the routine runs.
 */
#include "scenes/koi/FadeIn.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FadeIn, [](auto& t) {
    t.Field("_spriteRenderers", &FadeIn::_spriteRenderers)
        .Field("_fadeDuration", &FadeIn::_fadeDuration)
        .Field("_minDelay", &FadeIn::_minDelay)
        .Field("_maxDelay", &FadeIn::_maxDelay);
});

void FadeIn::OnValidate() {
    // A list that already has entries is kept; only an empty one is filled from the children.
    if (!_spriteRenderers.empty()) return;
    std::vector<SpriteRenderer*> found;
    GetSceneObject().GetComponentsInChildren(found, true);
    for (SpriteRenderer* r : found) _spriteRenderers.emplace_back(r);
}

void FadeIn::Start() {
    StartRoutine(FadeRoutine());
}

Routine FadeIn::FadeRoutine() {
    // The alphas are recorded and zeroed before the wait, so the sprites stay hidden during the
    // delay too.
    _alphas.assign(_spriteRenderers.size(), 0.0f);
    for (size_t i = 0; i < _spriteRenderers.size(); ++i)
        if (SpriteRenderer* r = _spriteRenderers[i].Get()) {
            Color c = r->GetColor();
            _alphas[i] = c.a;
            c.a = 0.0f;
            r->SetColor(c);
        }
    co_await WaitSeconds(Random::Range(_minDelay, _maxDelay));
    float t = 0.0f;
    while (t < _fadeDuration) {
        t += Time::DeltaTime();
        const float k = _fadeDuration > 0.0f ? Mathf::Clamp01(t / _fadeDuration) : 1.0f;
        for (size_t i = 0; i < _spriteRenderers.size(); ++i)
            if (SpriteRenderer* r = _spriteRenderers[i].Get()) {
                Color c = r->GetColor();
                // Scales the recorded alpha, not the current one: 0.5 s into a 2 s fade, 0.8
                // becomes 0.2. Colour channels are read afresh each frame, so tints set meanwhile
                // survive.
                c.a = k * _alphas[i];
                r->SetColor(c);
            }
        co_await NextFrame();
    }
    // A duration of 0 or less has no frames to fade over: the authored alphas at once.
    if (!(_fadeDuration > 0.0f))
        for (size_t i = 0; i < _spriteRenderers.size(); ++i)
            if (SpriteRenderer* r = _spriteRenderers[i].Get()) {
                Color c = r->GetColor();
                c.a = _alphas[i];
                r->SetColor(c);
            }
}

}  // namespace ambient
