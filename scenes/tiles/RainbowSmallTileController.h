#pragma once
#include "engine/data/Reflect.h"
#include "scenes/tiles/RainbowTileBase.h"

namespace ambient {

// A small rainbow tile of three states: each renewed focus after the orchestrator's buffer time moves
// it on one state (0 → 1 → 2 → 0), the change rippling down the wall.
class RainbowSmallTileController : public RainbowTileBase {
public:
    static constexpr int STATES = 3;

    void Update() override;

    AMBIENT_REFLECT(RainbowSmallTileController);
};

}  // namespace ambient
