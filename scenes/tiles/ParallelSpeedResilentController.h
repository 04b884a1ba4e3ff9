#pragma once
#include "engine/data/Reflect.h"
#include "signal/IAnimatorController.h"

namespace ambient {

// Weakens an inner speed while the viewer moves sideways, so walking past the wall does not zoom it;
// the speed never changes sign.
class ParallelSpeedResilentController : public IAnimatorController {
public:
    Handle<IAnimatorController> _controller;
    float _resilentPower = 0.0f;
    float _speedThreshold = 0.0f;

    float GetSpeed() override;
    void Reset() override;
};

AMBIENT_DECLARE_TYPE(ParallelSpeedResilentController);

}  // namespace ambient
