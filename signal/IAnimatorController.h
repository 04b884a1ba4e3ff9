#pragma once
#include "engine/scene/Component.h"

namespace ambient {

// A component that pushes a controlled distance around: the speed source of the tile walls'
// distance-driven animations.
class IAnimatorController : public Component {
public:
    // Signed rate at which the controlled distance should change, units per second.
    virtual float GetSpeed() = 0;
    virtual void Reset() = 0;
};

}  // namespace ambient
