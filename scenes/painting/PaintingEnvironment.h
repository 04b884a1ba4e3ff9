#pragma once
#include "scenes/painting/ProximityVector.h"

namespace ambient {

class SceneObject;

// What the carousels read of the environment owner's smoothed signals: the state a bundle's profile
// is compared with (unknownness 1, then day, cloud, rain, cold, clear, noon, night, day progress,
// each clamped to [0, 1]) and how far the host's widgets are open.
struct PaintingEnvironment {
    ProximityVector state{1, 1, 0, 0, 0, 1, 0, 0, 0};
    float widgetsState = 0;

    // The current runtime's environment owner's values; the owner's initial values without one.
    static PaintingEnvironment Read();
    // The values of the environment owner on `object`; false when it carries none.
    static bool ReadFrom(const SceneObject& object, PaintingEnvironment& out);
};

}  // namespace ambient
