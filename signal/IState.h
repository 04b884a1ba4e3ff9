#pragma once

namespace ambient {

// One state of a StateMachine. States hold their owner and request transitions themselves.
class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
    virtual void Tick() = 0;
};

}  // namespace ambient
