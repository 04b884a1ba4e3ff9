/*
 * Moves the state machine's controlled distance by a speed, turns the distance into a progress
 * from 0 to 1 and plays the state's animations at it. Distance and speed live in the machine and
 * so carry over from state to state, while the progress belongs to each state. The distance has to
 * be updated before the animations are ticked, or they would show the previous tick's pose.
 */
#include "scenes/tiles/TransformAnimationState.h"

#include <algorithm>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/ControllableAnimatorStateMachine.h"

namespace ambient {

TransformAnimationState::TransformAnimationState(Machine& stateMachine, const Curve* resilientCurve,
                                                 Handle<IAnimatorController> controller, float distStart,
                                                 float distEnd)
    : _stateMachine(stateMachine),
      _controller(std::move(controller)),
      _distEnd(distEnd),
      _distStart(distStart),
      _resilientCurve(resilientCurve) {}

void TransformAnimationState::AddAnimation(std::unique_ptr<IControllableAnimation> animation) {
    _animations.push_back(std::move(animation));
}

void TransformAnimationState::Tick() {
    _updateByControl();
    _tickAnimation();
}

float TransformAnimationState::ControllerSpeed() const {
    IAnimatorController* controller = _controller.Get();
    return controller ? controller->GetSpeed() : 0.0f;
}

void TransformAnimationState::ResetController() {
    if (IAnimatorController* controller = _controller.Get()) controller->Reset();
}

void TransformAnimationState::_updateByControl() {
    Controllable& c = _stateMachine.GetControllable();
    // The curve is read at the progress left by the previous tick, since _t is recomputed only at
    // the end.
    c.Speed = _resilientCurve ? _resilientCurve->Evaluate(_t) : 0.0f;
    float resilentPower = 0.0f, controllerPower = 0.0f;
    // Without an orchestrator both powers stay 0, so the distance stands still.
    if (const BlueTileOrchestrator* o = BlueTileOrchestrator::Instance.Get()) {
        resilentPower = o->DepthResilentPower;
        controllerPower = o->DepthControllerPower;
    }
    const float v = resilentPower * c.Speed + controllerPower * ControllerSpeed();
    c.Dist += v * Time::DeltaTime();
    // The start may lie above the end: with bounds 0 and -4, a distance of -1 gives -1 / -4 =
    // 0.25.
    if (_distEnd == _distStart)
        _t = c.Dist <= _distEnd ? 1.0f : 0.0f;  // a band of no width: a step instead of 0 / 0
    else
        _t = Mathf::Clamp01((c.Dist - _distStart) / (_distEnd - _distStart));
}

void TransformAnimationState::_tickAnimation() {
    for (auto& animation : _animations) animation->Tick(_t);
}

}  // namespace ambient

namespace ambient {

// Treats _distStart as the upper bound and _distEnd as the lower one, in the exit test as well as
// in the clamp.
void TransformAnimationState::TickBand(const Curve* easing, bool leavesAtStart, TileDepthState next) {
    _updateByControl();
    // The eased value replaces _t, so it is also where the resilience curve is read next tick.
    if (easing) _t = easing->Evaluate(_t);
    Controllable& c = _stateMachine.GetControllable();
    // A distance exactly on the bound stays in the band. On leaving, the overshoot is kept for the
    // next state and this one plays nothing more.
    if (leavesAtStart ? c.Dist > _distStart : c.Dist < _distEnd) {
        _stateMachine.SetState(next);
        return;
    }
    // Only the side that is not an exit needs holding: with a band from 2 down to 0 that leaves at
    // the start, -0.3 becomes 0.
    c.Dist = leavesAtStart ? std::max(c.Dist, _distEnd) : std::min(c.Dist, _distStart);
    _tickAnimation();
    if (!IsOnTransition()) ResetController();
}

}  // namespace ambient
