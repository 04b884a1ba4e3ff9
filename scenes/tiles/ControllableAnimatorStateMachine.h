#pragma once
#include <cstdint>

#include "engine/data/EnumInfo.h"
#include "scenes/tiles/TransformAnimationState.h"
#include "signal/StateMachine.h"

namespace ambient {

// The distance a depth state machine integrates, and the speed its active state last computed.
struct Controllable {
    float Speed = 0.0f;
    float Dist = 0.0f;
};

enum class TileDepthState : std::int32_t { Approach = 0, Normal = 1, Far = 2 };
AMBIENT_ENUM(TileDepthState, {"Approach", TileDepthState::Approach}, {"Normal", TileDepthState::Normal},
             {"Far", TileDepthState::Far})

// A keyed state machine that owns the one controlled distance its states push around.
template <class T>
class ControllableAnimatorStateMachine : public StateMachine<T> {
public:
    ControllableAnimatorStateMachine(float speed, float dist) : _controllable{speed, dist} {}

    Controllable& GetControllable() { return _controllable; }
    const Controllable& GetControllable() const { return _controllable; }

    bool IsOnTransition() const {
        const auto* state = dynamic_cast<const TransformAnimationState*>(this->_currentState);
        return state && state->IsOnTransition();
    }

private:
    Controllable _controllable;
};

}  // namespace ambient
