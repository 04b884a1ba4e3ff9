#pragma once
#include "engine/data/Reflect.h"
#include "scenes/tiles/RainbowTileBase.h"

namespace ambient {

// A rainbow flip tile of two states: flipped while it is at the presence peak, flipped back once
// the orchestrator's buffer time has passed without focus.
class RainbowTileFlipOnlyController : public RainbowTileBase {
public:
    static constexpr int STATES = 2;

    RainbowTileFlipOnlyController() { timeSinceLastPeakEffect = -10.0f; }

    void Update() override;

    AMBIENT_REFLECT(RainbowTileFlipOnlyController);
};

}  // namespace ambient
