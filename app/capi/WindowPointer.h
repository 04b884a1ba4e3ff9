#pragma once

namespace ambient {

// The desktop window as the development input: its cursor and mouse wheel as the pointer, its keys
// and mouse buttons as the input's keys and buttons. The window belongs to the render output; this
// reads the window whose context is current when it is made.
class WindowPointer {
public:
    WindowPointer();
    ~WindowPointer();
    WindowPointer(const WindowPointer&) = delete;
    WindowPointer& operator=(const WindowPointer&) = delete;

    // Sets x, y (normalised, (0, 0) bottom left) while the cursor is over the window; leaves them
    // as they were otherwise.
    void Update(float& x, float& y) const;
    float WheelClicks() const;
    // The cursor normalised from the top-left (negative when outside the window) and the left,
    // right and middle buttons, for the inspector's panels.
    void Cursor(float& x, float& y, bool buttons[3]) const;
    // Wheel steps since the last call.
    float TakeWheelSteps();

private:
    void* _window = nullptr;
    double _wheelTaken = 0;
};

}  // namespace ambient
