#pragma once
#include <utility>

#include "engine/core/Event.h"
#include "scenes/tiles/IControllableAnimation.h"

namespace ambient {

// Like TransformAnimation, for a value that belongs to no node (the wall's star scale).
template <class T>
class GlobalValueAnimation : public IControllableAnimation {
public:
    GlobalValueAnimation(T start, T end) : _start(std::move(start)), _end(std::move(end)) {}

    Event<T, T, float> OnTick;

    void Tick(float t) override {
        if (!OnTick.Empty()) OnTick.Invoke(_start, _end, t);
    }

private:
    T _start;
    T _end;
};

}  // namespace ambient
