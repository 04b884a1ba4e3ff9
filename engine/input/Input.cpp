#include "engine/input/Input.h"

namespace ambient {

namespace {
Vector2 g_pointer{0.5f, 0.5f};
}

Vector2 Input::PointerPosition() {
    return g_pointer;
}
void Input::SetPointerPosition(Vector2 position) {
    g_pointer = position;
}

}  // namespace ambient
