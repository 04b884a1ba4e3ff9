/*
 * Describes the serialized fields of two animation components and registers both classes by name
 * in the component registry.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorParameterCurve.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

// Only the controller and the speed are listed; playback state is not a field, so it is built
// again when an animator plays.
AMBIENT_REGISTER_TYPE(Animator, [](auto& t) {
    t.Field("_controller", &Animator::_controller).Field("_speed", &Animator::_speed);
});

AMBIENT_REGISTER_TYPE(AnimatorParameterCurve, [](auto& t) {
    t.Field("_parameter", &AnimatorParameterCurve::_parameter)
        .Field("_curve", &AnimatorParameterCurve::_curve)
        .Field("_period", &AnimatorParameterCurve::_period);
});

void RegisterAnimationTypes() {
    ComponentRegistry::Instance().Register<AnimatorParameterCurve>("AnimatorParameterCurve");
    ComponentRegistry::Instance().Register<Animator>("Animator");
}

}  // namespace ambient
