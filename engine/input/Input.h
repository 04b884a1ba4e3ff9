#pragma once
#include "engine/core/Vector2.h"

namespace ambient {

// Development input, set by the player's window or by tests. The pointer is in normalised screen
// coordinates: (0, 0) bottom left, (1, 1) top right.
class Input {
public:
    static Vector2 PointerPosition();
    static void SetPointerPosition(Vector2 position);
};

}  // namespace ambient
