#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace ambient {

// Development input, set by the player's window, host scripts or tests; read by scene code on the
// frame thread.
//
// Keys and pointer buttons are reported as they change (SetKey, SetMouseButton) and read per frame:
// BeginFrame, called by the host before each runtime frame, takes what was reported since the last
// one. For that whole frame GetKey tells whether the key is held, GetKeyDown whether it went down
// and GetKeyUp whether it came up since the previous frame. A press and release between two frames
// still shows as went down and came up, so a quick tap is not lost.
//
// The pointer is in normalised screen coordinates: (0, 0) bottom left, (1, 1) top right; it is read
// as it was last set.
//
// Input belongs to the current runtime: each runtime has its own keys, buttons and pointer, and a new
// one starts with everything up and the pointer at the centre.
class Input {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;  // 0 primary, 1 secondary, 2 middle

    static Vector2 PointerPosition();
    static void SetPointerPosition(Vector2 position);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Reports a change; repeating the current state is no change. Unknown keys and buttons are
    // ignored.
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);

    static void BeginFrame();
};

}  // namespace ambient
