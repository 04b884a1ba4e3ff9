/*
 * Wraps another speed controller and takes a share of the viewer's sideways speed off the size of
 * its result. It keeps no state between calls, so Reset only passes on to the inner controller.
 */
#include "scenes/tiles/ParallelSpeedResilentController.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "scenes/tiles/BlueTileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(ParallelSpeedResilentController, [](auto& t) {
    using P = ParallelSpeedResilentController;
    t.Field("_controller", &P::_controller)
        .Field("_resilentPower", &P::_resilentPower)
        .Field("_speedThreshold", &P::_speedThreshold);
});

float ParallelSpeedResilentController::GetSpeed() {
    IAnimatorController* inner = _controller.Get();
    const float s = inner ? inner->GetSpeed() : 0.0f;
    const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get();
    const float a = o ? std::fabs(o->GetAggregatedPresenceVelocityX()) : 0.0f;
    // The threshold is a gate, not an offset: once passed, the whole sideways speed counts. With
    // an inner speed of -2, power 0.5, threshold 1 and sideways speed 3, 2 - 1.5 leaves 0.5,
    // returned as -0.5; at sideways speed 5 the result stops at zero.
    const float m = std::fabs(s) - _resilentPower * (a > _speedThreshold ? a : 0.0f);
    return (s >= 0.0f ? 1.0f : -1.0f) * std::max(m, 0.0f);
}

void ParallelSpeedResilentController::Reset() {
    if (IAnimatorController* inner = _controller.Get()) inner->Reset();
}

}  // namespace ambient
