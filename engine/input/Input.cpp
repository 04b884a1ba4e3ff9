/*
 * Turns key and button changes reported at arbitrary moments into answers that hold still for a
 * frame. Setters write the reported side of a Switches, BeginFrame copies it to the side the
 * getters read, and the pointer bypasses this and changes at once. Every call fetches its state
 * through CurrentState, so nothing is kept in globals here.
 */
#include "engine/input/Input.h"

#include <array>
#include <cstddef>

#include "engine/scene/CurrentState.h"

namespace ambient {

namespace {

// One set of switches (the keys, or the pointer buttons): what the host reported since the last
// frame began, and what this frame reads.
template <size_t N>
struct Switches {
    std::array<bool, N> reported{}, reportedDown{}, reportedUp{};
    std::array<bool, N> held{}, down{}, up{};

    // Only real changes leave a mark. A press and release before the next frame sets both
    // reportedDown and reportedUp while reported ends false, so that frame reads down and up but
    // not held.
    void Set(size_t i, bool isDown) {
        if (reported[i] == isDown) return;
        reported[i] = isDown;
        (isDown ? reportedDown : reportedUp)[i] = true;
    }
    void BeginFrame() {
        // The marks are cleared only after being copied, so each shows for one frame. reported is
        // not cleared, which keeps a key held without further reports.
        held = reported;
        down = reportedDown;
        up = reportedUp;
        reportedDown.fill(false);
        reportedUp.fill(false);
    }
};

constexpr size_t KEY_COUNT = static_cast<size_t>(KeyCode::Count);

// Each runtime's own: a new runtime starts with everything up and the pointer at the centre.
struct InputState {
    Vector2 pointer{0.5f, 0.5f};
    Switches<KEY_COUNT> keys;
    Switches<Input::MOUSE_BUTTON_COUNT> buttons;
};

InputState& State() {
    return CurrentState<InputState>();
}

bool ValidKey(KeyCode key) {
    return key != KeyCode::None && static_cast<size_t>(key) < KEY_COUNT;
}
// The sign is tested before callers cast to size_t, so -1 never becomes an index.
bool ValidButton(int button) {
    return button >= 0 && button < Input::MOUSE_BUTTON_COUNT;
}

}  // namespace

Vector2 Input::PointerPosition() {
    return State().pointer;
}
void Input::SetPointerPosition(Vector2 position) {
    State().pointer = position;
}

bool Input::GetKey(KeyCode key) {
    // The validity test must come first: it short-circuits before the array is indexed.
    return ValidKey(key) && State().keys.held[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && State().keys.down[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && State().keys.up[static_cast<size_t>(key)];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && State().buttons.held[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && State().buttons.down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && State().buttons.up[static_cast<size_t>(button)];
}

void Input::SetKey(KeyCode key, bool down) {
    if (ValidKey(key)) State().keys.Set(static_cast<size_t>(key), down);
}
void Input::SetMouseButton(int button, bool down) {
    if (ValidButton(button)) State().buttons.Set(static_cast<size_t>(button), down);
}

void Input::BeginFrame() {
    InputState& state = State();
    state.keys.BeginFrame();
    state.buttons.BeginFrame();
}

}  // namespace ambient
