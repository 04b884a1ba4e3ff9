#pragma once
#include <memory>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/scene/Object.h"
#include "scenes/tiles/IControllableAnimation.h"
#include "signal/IAnimatorController.h"
#include "signal/IState.h"

namespace ambient {

template <class T>
class ControllableAnimatorStateMachine;
enum class TileDepthState : std::int32_t;
class BlueTileOrchestrator;

// A depth state: integrates the machine's controlled distance from a resilience curve and a speed
// controller, maps it to a progress between its two distance bounds and plays its animations there.
class TransformAnimationState : public IState {
public:
    using Machine = ControllableAnimatorStateMachine<TileDepthState>;

    // The machine, the curve and the controller are shared: the owner keeps them alive.
    TransformAnimationState(Machine& stateMachine, const Curve* resilientCurve,
                            Handle<IAnimatorController> controller, float distStart, float distEnd);

    virtual void AddAnimation(std::unique_ptr<IControllableAnimation> animation);
    void Enter() override {}
    void Exit() override {}
    void Tick() override;
    virtual bool IsOnTransition() const { return true; }

    float Progress() const { return _t; }
    const std::vector<std::unique_ptr<IControllableAnimation>>& Animations() const { return _animations; }

protected:
    void _updateByControl();
    void _tickAnimation();
    float ControllerSpeed() const;
    void ResetController();
    // One tick of a band state: integrate, ease, hand over to `next` once the distance leaves the
    // band on its start side (or its end side), else keep it inside and play the animations.
    void TickBand(const Curve* easing, bool leavesAtStart, TileDepthState next);

    std::vector<std::unique_ptr<IControllableAnimation>> _animations;
    Machine& _stateMachine;
    Handle<IAnimatorController> _controller;
    float _distEnd;
    float _distStart;
    const Curve* _resilientCurve;
    float _t = 0.0f;
};

}  // namespace ambient
