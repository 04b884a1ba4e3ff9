#pragma once
#include <utility>

#include "engine/core/Event.h"
#include "scenes/tiles/IControllableAnimation.h"

namespace ambient {

class Transform;

// Hands the progress to its subscribers along with a node and two poses; the subscribers decide
// how to interpolate, so one animation type serves scale, position and rotation.
template <class T>
class TransformAnimation : public IControllableAnimation {
public:
    TransformAnimation(T start, T end, Transform* animTarget)
        : _start(std::move(start)), _end(std::move(end)), _animTarget(animTarget) {}

    Event<Transform*, T, T, float> OnTick;

    void Tick(float t) override {
        if (!OnTick.Empty()) OnTick.Invoke(_animTarget, _start, _end, t);
    }

private:
    T _start;
    T _end;
    Transform* _animTarget;
};

}  // namespace ambient
