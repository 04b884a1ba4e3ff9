/*
 * Works out how long a clip lasts and registers the clip and its curve bindings field by field.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"

namespace ambient {

float AnimationClip::Length() const {
    if (length > 0) return length;
    // The latest final key decides: curves ending at 1.5 and 2 give 2, and a clip with no keys
    // gives 0.
    float last = 0;
    for (const AnimationCurveBinding& b : curves)
        if (!b.curve.Keys().empty()) last = std::max(last, b.curve.Keys().back().time);
    return last;
}

AMBIENT_REGISTER_TYPE(AnimationCurveBinding, [](auto& t) {
    t.Field("path", &AnimationCurveBinding::path)
        .Field("property", &AnimationCurveBinding::property)
        .Field("curve", &AnimationCurveBinding::curve);
});

AMBIENT_REGISTER_TYPE(AnimationClip, [](auto& t) {
    t.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves);
});

}  // namespace ambient
