#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace ambient {

class RenderTexture;
class Texture;

// Immediate-mode drawing on top of the finished frame: calls made during a frame are drawn once,
// at the end of that frame's rendering. Positions are pixels from the top-left corner of the
// frame, as on-screen text is laid out.
class Overlay {
public:
    static void Text(const Vector2& topLeft, std::string_view text, const Color& color = Color(1, 1, 1, 1),
                     float fontSize = 0);
    static void Box(const Rect& rect, const Color& color);
    static void Image(const std::shared_ptr<Texture>& texture, const Rect& rect,
                      const Color& tint = Color(1, 1, 1, 1));
    // Size in pixels of `text` in the overlay's font (0: the default size of 13 pixels).
    static Vector2 TextSize(std::string_view text, float fontSize = 0);

    // Development panels (the player's inspector): `build` runs inside the overlay's ImGui frame at
    // every render of the current runtime, so it may use ImGui's widgets; an empty function removes
    // them. The pointer feeds ImGui's mouse: pixels from the top-left, buttons left, right, middle.
    struct Pointer {
        float x = -1, y = -1;
        bool buttons[3] = {false, false, false};
        float wheel = 0;
    };
    static void SetPanels(std::function<void()> build);
    static void SetPointer(const Pointer& pointer);
    // True while the pointer is over a panel (its clicks and wheel are the panel's, not the scene's).
    static bool PointerOverPanel();

    // Draws what was queued since the last call into `target` and forgets it.
    static void Render(RenderTexture& target);
    static bool HasContent();
    // Draws the most recent call's draw calls (for the frame statistics).
    static int LastDrawCalls();
};

}  // namespace ambient
