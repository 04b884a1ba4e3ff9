/*
 * Drives the near band of the zoom: entering it gives the orchestrator this band's angle offset,
 * and each tick hands the easing curve to the base class's band step.
 */
#include "scenes/tiles/ApproachState.h"

#include <utility>

#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/ControllableAnimatorStateMachine.h"

namespace ambient {

ApproachState::ApproachState(Machine& stateMachine, const Curve* resilientCurve,
                             Handle<IAnimatorController> controller, float distStart, float distEnd,
                             float deltaOriginAngle)
    : TransformAnimationState(stateMachine, resilientCurve, std::move(controller), distStart, distEnd),
      _deltaOriginAngle(deltaOriginAngle) {}

void ApproachState::Enter() {
    if (BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get()) {
        // Tiles add this offset to their initial rotation, so a new value moves their rest angle.
        o->OriginAngleDelta = _deltaOriginAngle;
        o->ScaleUpRadarMapper();
    }
}

void ApproachState::Tick() {
    const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get();
    TickBand(o ? &o->ApproachEasingCurve : nullptr, true, TileDepthState::Normal);
}

bool ApproachState::IsOnTransition() const {
    // Progress this close to 1 counts as arrived, so float rounding cannot hold the transition
    // open.
    return _t < 0.999999f;
}

}  // namespace ambient
