#pragma once
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

class TileOrchestrator;

// A large rainbow tile of three states, placed in the scene by hand. Renewed focus moves it on one
// state after `timeBufferForChange`, the last state falls back to rest after
// `timeBufferForLeavingState3`; a strong radial velocity in front of it spins its content like a
// windmill for a few seconds, during which presence is not looked at.
class RainbowTileController : public Component {
public:
    static constexpr int STATES = 3;

    float timeBufferForChange = 1.0f;
    float timeBufferForLeavingState3 = 3.0f;

    // ---- run-time state ----
    float lastTimeHadFocus = std::numeric_limits<float>::lowest();
    float startedState3Time = std::numeric_limits<float>::lowest();
    int targetState = 0;
    int currentState = 0;
    int cachedState = -1;  // -1: no velocity effect running
    bool cachedRest = true;
    int windMillLifeTime = 6;
    float windMillSpeed = 1.0f;
    float windMillVelocity = 0.0f;
    Vector2 centerPoint;

    // The tile's own animator and the one of its content.
    Animator* TileAnimator() const { return GetComponent<Animator>(); }
    Animator* ContentAnimator() const;

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(RainbowTileController);

private:
    // Returns true while the velocity effect holds the tile.
    bool VelocityStep(const TileOrchestrator& o);
    void SetContentState(int state);
    Routine VelocityEffect();
    Routine SetCurrentStateAfter(float seconds, int state);
};

}  // namespace ambient
