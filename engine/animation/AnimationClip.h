#pragma once
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/data/Reflect.h"

namespace ambient {

// One animated property: `path` names the object from the animator's own ("" itself,
// "Wing/Left" a descendant), `property` what is driven there:
//   position.x|y|z, rotation.x|y|z (local Euler degrees), scale.x|y|z   the transform, local
//   color.r|g|b|a                                                        the sprite renderer's colour
//   material.NAME, material.NAME.r|g|b|a                                 a float or colour of the
//                                                                        renderer's own material
struct AnimationCurveBinding {
    std::string path;
    std::string property;
    Curve curve;
};
AMBIENT_DECLARE_TYPE(AnimationCurveBinding);

// Keyframed curves over the clip's time. A looping clip repeats, another holds its last values.
struct AnimationClip {
    float length = 0;  // seconds; 0: the last key's time
    bool loop = true;
    std::vector<AnimationCurveBinding> curves;

    float Length() const;
};
AMBIENT_DECLARE_TYPE(AnimationClip);

}  // namespace ambient
