#include "engine/input/Input.h"

#include <array>
#include <cstddef>

namespace ambient {

namespace {

// One set of switches (the keys, or the pointer buttons): what the host reported since the last
// frame began, and what this frame reads.
template <size_t N>
struct Switches {
    std::array<bool, N> reported{}, reportedDown{}, reportedUp{};
    std::array<bool, N> held{}, down{}, up{};

    void Set(size_t i, bool isDown) {
        if (reported[i] == isDown) return;
        reported[i] = isDown;
        (isDown ? reportedDown : reportedUp)[i] = true;
    }
    void BeginFrame() {
        held = reported;
        down = reportedDown;
        up = reportedUp;
        reportedDown.fill(false);
        reportedUp.fill(false);
    }
};

constexpr size_t KEY_COUNT = static_cast<size_t>(KeyCode::Count);

Vector2 g_pointer{0.5f, 0.5f};
Switches<KEY_COUNT> g_keys;
Switches<Input::MOUSE_BUTTON_COUNT> g_buttons;

bool ValidKey(KeyCode key) {
    return key != KeyCode::None && static_cast<size_t>(key) < KEY_COUNT;
}
bool ValidButton(int button) {
    return button >= 0 && button < Input::MOUSE_BUTTON_COUNT;
}

}  // namespace

Vector2 Input::PointerPosition() {
    return g_pointer;
}
void Input::SetPointerPosition(Vector2 position) {
    g_pointer = position;
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && g_keys.held[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && g_keys.down[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && g_keys.up[static_cast<size_t>(key)];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && g_buttons.held[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && g_buttons.down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && g_buttons.up[static_cast<size_t>(button)];
}

void Input::SetKey(KeyCode key, bool down) {
    if (ValidKey(key)) g_keys.Set(static_cast<size_t>(key), down);
}
void Input::SetMouseButton(int button, bool down) {
    if (ValidButton(button)) g_buttons.Set(static_cast<size_t>(button), down);
}

void Input::BeginFrame() {
    g_keys.BeginFrame();
    g_buttons.BeginFrame();
}

void Input::Reset() {
    g_pointer = Vector2(0.5f, 0.5f);
    g_keys = {};
    g_buttons = {};
}

}  // namespace ambient
