#pragma once
#include "engine/core/Color32.h"
#include "engine/core/Vector3.h"

namespace ambient {

class Camera;
class DrawList;

// Camera-facing quads, shared by the particle system and the particle effect.
class Billboards {
public:
    struct Frame {
        Vector3 right, up, forward;
    };
    static Frame FrameOf(const Camera& camera);
    // A quad of side `size` centred on `position` + pivot × size (along right, up, forward).
    static void Add(DrawList& list, const Frame& frame, const Vector3& position, float size,
                    float rotationDegrees, Color32 color, const Vector3& pivot);
    // The same quad turned by Euler degrees in the camera's frame (x about right, y about up, z about
    // the view axis), so it foreshortens as it tumbles.
    static void Add(DrawList& list, const Frame& frame, const Vector3& position, float size,
                    const Vector3& rotationDegrees, Color32 color, const Vector3& pivot);
};

}  // namespace ambient
