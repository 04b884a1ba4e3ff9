/*
 * Feeds GLFW window input to the engine and answers polled questions about the cursor and wheel.
 * Constructing a WindowPointer hooks the window whose context is current; from then on key and
 * button events go straight to Input, while scroll events add up in a file-level total. Cursor
 * position and button state are read from GLFW on demand instead. The destructor unhooks the
 * callbacks, so the GLFW window has to outlive this object.
 */
#include "app/capi/WindowPointer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/input/Input.h"

namespace ambient {

namespace {
// GLFW calls back without a user pointer of ours, and only one window lives at a time.
double g_wheel = 0.0;
// The key callback that was installed before ours, or null if there was none. OnKey forwards to it
// and the destructor puts it back.
GLFWkeyfun g_previousKeyCallback = nullptr;

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: GLFW_KEY_C lies 2 past GLFW_KEY_A and becomes KeyCode::A + 2. Keys not listed
// become KeyCode::None.
KeyCode KeyCodeOf(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    switch (key) {
        case GLFW_KEY_SPACE:
            return KeyCode::Space;
        case GLFW_KEY_ENTER:
            return KeyCode::Return;
        case GLFW_KEY_ESCAPE:
            return KeyCode::Escape;
        case GLFW_KEY_TAB:
            return KeyCode::Tab;
        case GLFW_KEY_BACKSPACE:
            return KeyCode::Backspace;
        case GLFW_KEY_UP:
            return KeyCode::UpArrow;
        case GLFW_KEY_DOWN:
            return KeyCode::DownArrow;
        case GLFW_KEY_LEFT:
            return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT:
            return KeyCode::RightArrow;
        case GLFW_KEY_LEFT_SHIFT:
            return KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

void OnScroll(GLFWwindow*, double, double dy) {
    g_wheel += dy;
}

void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    // Auto-repeat is not a new press.
    if (action == GLFW_PRESS || action == GLFW_RELEASE) Input::SetKey(KeyCodeOf(key), action == GLFW_PRESS);
    // The window's own handling (Esc closes it) stays.
    if (g_previousKeyCallback) g_previousKeyCallback(window, key, scancode, action, mods);
}

void OnMouseButton(GLFWwindow*, int button, int action, int) {
    // Left, right and middle become 0, 1 and 2, the same order Cursor uses for its array.
    const int index = button == GLFW_MOUSE_BUTTON_LEFT     ? 0
                      : button == GLFW_MOUSE_BUTTON_RIGHT  ? 1
                      : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2
                                                           : -1;
    Input::SetMouseButton(index, action == GLFW_PRESS);
}
}  // namespace

WindowPointer::WindowPointer() {
    auto* window = glfwGetCurrentContext();
    _window = window;
    g_wheel = 0.0;
    // With no current context _window stays null, no callback is installed, and Cursor reports no
    // position and no buttons.
    if (!window) return;
    glfwSetScrollCallback(window, OnScroll);
    g_previousKeyCallback = glfwSetKeyCallback(window, OnKey);
    glfwSetMouseButtonCallback(window, OnMouseButton);
}

WindowPointer::~WindowPointer() {
    auto* window = static_cast<GLFWwindow*>(_window);
    if (!window) return;
    glfwSetScrollCallback(window, nullptr);
    glfwSetKeyCallback(window, g_previousKeyCallback);
    glfwSetMouseButtonCallback(window, nullptr);
    g_previousKeyCallback = nullptr;
}

void WindowPointer::Update(float& x, float& y) const {
    float cx = -1, cy = -1;
    bool buttons[3];
    Cursor(cx, cy, buttons);
    if (cx < 0) return;
    x = cx;
    y = 1.0f - cy;
}

// The running total since construction. TakeWheelSteps does not reset it, so the two can be used
// side by side.
float WindowPointer::WheelClicks() const {
    return static_cast<float>(g_wheel);
}

// Gives the position as a fraction of the window size: 320 in a window 1280 wide is 0.25. Both
// coordinates stay -1 when the cursor is outside, but the buttons are still reported then.
void WindowPointer::Cursor(float& x, float& y, bool buttons[3]) const {
    x = y = -1;
    buttons[0] = buttons[1] = buttons[2] = false;
    auto* window = static_cast<GLFWwindow*>(_window);
    if (!window) return;
    double cx = 0, cy = 0;
    int w = 0, h = 0;
    glfwGetCursorPos(window, &cx, &cy);
    glfwGetWindowSize(window, &w, &h);
    // The size test also prevents a division by zero when the window has no area.
    if (w > 0 && h > 0 && cx >= 0 && cy >= 0 && cx <= w && cy <= h) {
        x = static_cast<float>(cx / w);
        y = static_cast<float>(cy / h);
    }
    buttons[0] = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    buttons[1] = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS;
    buttons[2] = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_MIDDLE) == GLFW_PRESS;
}

// Returns the scrolling since the previous call and marks it as taken: with a total of 5 and 3
// already taken it gives 2, and an immediate second call gives 0.
float WindowPointer::TakeWheelSteps() {
    const double steps = g_wheel - _wheelTaken;
    _wheelTaken = g_wheel;
    return static_cast<float>(steps);
}

}  // namespace ambient
