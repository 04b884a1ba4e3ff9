#pragma once
#include "scenes/tiles/TransformAnimationState.h"

namespace ambient {

// The far band of the zoom: from the farthest distance (progress 0) to the band boundary (1).
class NormalState : public TransformAnimationState {
public:
    NormalState(Machine& stateMachine, const Curve* resilientCurve, Handle<IAnimatorController> controller,
                float distStart, float distEnd, float deltaOriginAngle);

    void Enter() override;
    void Tick() override;
    bool IsOnTransition() const override;

private:
    float _deltaOriginAngle;
};

}  // namespace ambient
