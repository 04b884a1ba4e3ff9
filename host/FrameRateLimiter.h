#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Sets the frame rate the runtime asks of whoever drives its frames.
class FrameRateLimiter : public Component {
public:
    void Awake() override;
    void OnValidate() override;

    AMBIENT_REFLECT(FrameRateLimiter);

private:
    void Apply();

    bool _limitFrameRate = true;
    int _maxFrameRate = 60;
};

}  // namespace ambient
