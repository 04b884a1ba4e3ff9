/*
 * Drives one distance band of a depth state machine by lending the base class its easing curve and
 * shared settings. Both Enter and Tick look the blue tile orchestrator up afresh; without one,
 * Enter changes nothing and Tick passes a null curve.
 */
#include "scenes/tiles/NormalState.h"

#include <utility>

#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/ControllableAnimatorStateMachine.h"

namespace ambient {

NormalState::NormalState(Machine& stateMachine, const Curve* resilientCurve,
                         Handle<IAnimatorController> controller, float distStart, float distEnd,
                         float deltaOriginAngle)
    : TransformAnimationState(stateMachine, resilientCurve, std::move(controller), distStart, distEnd),
      _deltaOriginAngle(deltaOriginAngle) {}

void NormalState::Enter() {
    if (BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get()) {
        o->OriginAngleDelta = _deltaOriginAngle;
        o->ResetRadarMapper();
    }
}

void NormalState::Tick() {
    const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get();
    TickBand(o ? &o->NormalEasingCurve : nullptr, false, TileDepthState::Approach);
}

bool NormalState::IsOnTransition() const {
    // Only progress 0 counts as rest; the other end of the band, at 1, still reports a transition.
    return _t > 0.000001f;
}

}  // namespace ambient
