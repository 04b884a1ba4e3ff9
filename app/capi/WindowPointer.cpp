#include "app/capi/WindowPointer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace ambient {

namespace {
// GLFW calls back without a user pointer of ours, and only one window lives at a time.
double g_wheel = 0.0;

void OnScroll(GLFWwindow*, double, double dy) {
    g_wheel += dy;
}
}  // namespace

WindowPointer::WindowPointer() {
    auto* window = glfwGetCurrentContext();
    _window = window;
    g_wheel = 0.0;
    if (window) glfwSetScrollCallback(window, OnScroll);
}

WindowPointer::~WindowPointer() {
    if (_window) glfwSetScrollCallback(static_cast<GLFWwindow*>(_window), nullptr);
}

void WindowPointer::Update(float& x, float& y) const {
    auto* window = static_cast<GLFWwindow*>(_window);
    if (!window) return;
    double cx = 0, cy = 0;
    int w = 0, h = 0;
    glfwGetCursorPos(window, &cx, &cy);
    glfwGetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0 || cx < 0 || cy < 0 || cx > w || cy > h) return;
    x = static_cast<float>(cx / w);
    y = static_cast<float>(1.0 - cy / h);
}

float WindowPointer::WheelClicks() const {
    return static_cast<float>(g_wheel);
}

}  // namespace ambient
