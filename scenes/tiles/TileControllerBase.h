#pragma once
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"
#include "scenes/tiles/ITileAnimator.h"

namespace ambient {

// Base of every tile controller; the spawner configures each tile once, right after creating it.
class TileControllerBase : public Component {
public:
    virtual void Configure(bool oddRow, const SceneObject* initialPrefab, Quaternion initRotation, int row,
                           int col, int width, int height) = 0;
    virtual void SwitchToState(int state) = 0;
    // None for tiles that waves cannot animate.
    virtual ITileAnimator* GetTileAnimator() { return nullptr; }
};

}  // namespace ambient
