#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ambient {

class Renderer;

// Tints a spiral material from the environment owner (colder and darker turn the hue) and the hour
// (0 at midnight, 1 at noon), both smoothed over minutes.
class SpiralParamReader : public Component {
public:
    void Start() override;
    void Update() override;

    float SmoothHueValue() const { return smoothHueValue; }
    float SmoothTimeValue() const { return smoothTimeValue; }

    AMBIENT_REFLECT(SpiralParamReader);

private:
    Handle<Renderer> rend;
    float nextActionTime = 3;
    float smoothHueValue = 0;
    float smoothTimeValue = 0;
    float discreteSmoothingAlpha = 2e-5f;
};

}  // namespace ambient
