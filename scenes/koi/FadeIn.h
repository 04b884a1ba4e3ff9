#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

class SpriteRenderer;

// Fades sprites in from transparent to their authored alpha after a random delay.
class FadeIn : public Component {
public:
    FadeIn() = default;
    void Start() override;
    void OnValidate() override;

    AMBIENT_REFLECT(FadeIn);

private:
    Routine FadeRoutine();

    std::vector<Handle<SpriteRenderer>> _spriteRenderers;
    float _fadeDuration = 1.0f;
    float _minDelay = 0.0f;
    float _maxDelay = 0.0f;
    std::vector<float> _alphas;
};

}  // namespace ambient
