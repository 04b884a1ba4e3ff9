#pragma once
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

// "PFPS: n" in the top-left corner, from the engine's smoothed frame duration, sampled ten times a
// second.
class FPSDisplay : public Component {
public:
    float count = 0.0f;

    void Start() override;
    void LateUpdate() override;

    // 1 ÷ the smoothed frame duration; 0 before there is one (it would read as infinity).
    static float FramesPerSecond(float smoothDeltaTime);

private:
    Routine Sample();
};
AMBIENT_DECLARE_TYPE(FPSDisplay);

}  // namespace ambient
