#pragma once
#include <string>

#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Animator;

// Sets a float parameter of the animator on its object each frame from a curve over time, repeating
// every `_period` seconds: an authored rhythm (a sway, a pulse) without code of its own.
class AnimatorParameterCurve : public Component {
public:
    void Update() override;

private:
    AMBIENT_REFLECT(AnimatorParameterCurve);
    std::string _parameter;
    Curve _curve;
    float _period = 1;
};

}  // namespace ambient
