#pragma once
#include <memory>
#include <string>

namespace ambient {

class RenderTexture;

// A desktop window with an OpenGL ES 3 context made through EGL, for development. Frames are
// drawn offscreen as usual and shown with Present. Esc or closing the window ends it.
class Window {
public:
    // Throws GraphicsError when no window can be opened (no display).
    Window(int width, int height, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a window could be opened here at all (a display is reachable).
    static bool Available();
    // Windows open in the process.
    static int OpenCount();

    bool ShouldClose() const;
    void RequestClose();
    void PollEvents();
    // Scales `frame` to the window and swaps buffers.
    void Present(const RenderTexture& frame);
    int FramebufferWidth() const;
    int FramebufferHeight() const;

private:
    void* _window = nullptr;
};

}  // namespace ambient
