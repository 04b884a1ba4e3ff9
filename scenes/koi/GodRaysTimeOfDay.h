#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class GodRaysController;

// Sets the light shafts from the time of day (0 to 1 over the day) once the scene starts.
class GodRaysTimeOfDay : public Component {
public:
    void Start() override;

    // −180 degrees at 0, 0 at noon, 180 at 1; times outside the day clamp.
    static float AngleForTimeOfDay(float timeOfDay);

    AMBIENT_REFLECT(GodRaysTimeOfDay);

private:
    Handle<GodRaysController> _godRaysController;
    Gradient _colorGradient;
    Curve _intensityCurve;
    Curve _shimmerRateCurve;
    float _timeOfDay = 0.5f;
};

}  // namespace ambient
