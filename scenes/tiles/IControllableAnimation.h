#pragma once

namespace ambient {

// One animation of a distance-driven state, played at a normalised progress in [0, 1].
class IControllableAnimation {
public:
    virtual ~IControllableAnimation() = default;
    virtual void Tick(float t) = 0;
};

}  // namespace ambient
