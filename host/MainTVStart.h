#pragma once
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ambient {

class SpriteRenderer;

// Lifts the start-up cover: waits half a second, then fades `startFadeImage` out over a quarter.
class MainTVStart : public Component {
public:
    static constexpr float WAIT_SECONDS = 0.5f;
    static constexpr float FADE_SECONDS = 0.25f;

    Handle<SpriteRenderer> startFadeImage;

    void Start() override;

private:
    Routine FadeOut();
};
AMBIENT_DECLARE_TYPE(MainTVStart);

}  // namespace ambient
