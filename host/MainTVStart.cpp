/*
 * Start launches a coroutine that waits, then lowers the alpha of the referenced sprite frame by
 * frame.
 */
#include "host/MainTVStart.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(MainTVStart,
                           [](auto& t) { t.Field("startFadeImage", &MainTVStart::startFadeImage); });

void MainTVStart::Start() {
    StartRoutine(FadeOut());
}

Routine MainTVStart::FadeOut() {
    co_await WaitSeconds(WAIT_SECONDS);
    SpriteRenderer* image = startFadeImage.Get();
    if (!image) co_return;
    const float from = image->GetColor().a;
    float t = 0.0f;
    while (t < FADE_SECONDS) {
        co_await NextFrame();
        t += Time::DeltaTime();
        // Resolved again after every suspension, since the sprite may be destroyed between frames;
        // the fade then ends quietly.
        image = startFadeImage.Get();
        if (!image) co_return;
        Color c = image->GetColor();
        // Interpolating from the starting alpha, not the current one, keeps the fade linear: from
        // 0.8, t = 0.125 gives 0.4.
        c.a = Mathf::Lerp(from, 0.0f, t / FADE_SECONDS);
        image->SetColor(c);
    }
}

}  // namespace ambient
