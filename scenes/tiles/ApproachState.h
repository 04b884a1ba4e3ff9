#pragma once
#include "scenes/tiles/TransformAnimationState.h"

namespace ambient {

// The near band of the zoom: from the band boundary (progress 0) down to the closest distance (1).
class ApproachState : public TransformAnimationState {
public:
    ApproachState(Machine& stateMachine, const Curve* resilientCurve, Handle<IAnimatorController> controller,
                  float distStart, float distEnd, float deltaOriginAngle);

    void Enter() override;
    void Tick() override;
    bool IsOnTransition() const override;

private:
    float _deltaOriginAngle;
};

}  // namespace ambient
