/*
 * Opens a GLFW window with an OpenGL ES 3 context and shows offscreen frames in it. Construction
 * makes the context current; Present then copies a finished render texture into the window's own
 * framebuffer, scaled and centred, and swaps. Esc only sets GLFW's close flag, which the caller
 * sees through ShouldClose once PollEvents has run the key callback.
 */
#include "engine/render/Window.h"

#include <atomic>
#include <cstdlib>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

namespace {
GLFWwindow* GlfwWindow(void* w) {
    return static_cast<GLFWwindow*>(w);
}

std::atomic<int> g_open{0};

void OnKey(GLFWwindow* window, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}
}  // namespace

bool Window::Available() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (!glfwInit()) return false;
    return true;
}

Window::Window(int width, int height, const std::string& title) {
    if (!glfwInit()) throw GraphicsError("no display for a window");
    // Hints persist between window creations, so they are reset before these are set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    // A throw here or above leaves _window and the open count untouched, and the destructor does
    // not run for a window whose constructor threw.
    if (!w) throw GraphicsError("cannot open a window with an OpenGL ES 3 context");
    _window = w;
    glfwMakeContextCurrent(w);
    // The swap interval applies to the current context, so this must follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(1);
    glfwSetKeyCallback(w, OnKey);
    GraphicsContext::NoteCreated();
    ++g_open;
}

int Window::OpenCount() {
    return g_open.load();
}

Window::~Window() {
    if (!_window) return;
    --g_open;
    GraphicsContext::NoteDestroyed();
    glfwDestroyWindow(GlfwWindow(_window));
}

bool Window::ShouldClose() const {
    return glfwWindowShouldClose(GlfwWindow(_window));
}
void Window::RequestClose() {
    glfwSetWindowShouldClose(GlfwWindow(_window), GLFW_TRUE);
}
void Window::PollEvents() {
    glfwPollEvents();
}

int Window::FramebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(GlfwWindow(_window), &w, &h);
    return w;
}
int Window::FramebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(GlfwWindow(_window), &w, &h);
    return h;
}

void Window::Present(const RenderTexture& frame) {
    int w = 0, h = 0;
    glfwGetFramebufferSize(GlfwWindow(_window), &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.FramebufferId());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // An enabled scissor box would clip both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Letterbox to keep the frame's aspect.
    const float scale =
        std::min(static_cast<float>(w) / frame.Width(), static_cast<float>(h) / frame.Height());
    // An 800x400 frame in a 400x400 window gets scale min(0.5, 1) = 0.5, so it covers 400x200 at
    // offset (0, 100), with black bars above and below.
    const int dw = static_cast<int>(frame.Width() * scale), dh = static_cast<int>(frame.Height() * scale);
    const int dx = (w - dw) / 2, dy = (h - dh) / 2;
    glBlitFramebuffer(0, 0, frame.Width(), frame.Height(), dx, dy, dx + dw, dy + dh, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glfwSwapBuffers(GlfwWindow(_window));
    // Both framebuffer bindings were changed above, so the active render texture, if there is one,
    // is set again.
    if (RenderTexture* active = RenderTexture::Active()) RenderTexture::SetActive(active);
}

}  // namespace ambient
