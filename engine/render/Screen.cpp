/*
 * Keeps a separate frame size for each current runtime, starting at 1920 x 1080; SetSize raises
 * values below 1 to 1, so neither side is ever zero.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/scene/CurrentState.h"

namespace ambient {

namespace {
struct ScreenSize {
    int width = 1920;
    int height = 1080;
};
}  // namespace

int Screen::Width() {
    return CurrentState<ScreenSize>().width;
}
int Screen::Height() {
    return CurrentState<ScreenSize>().height;
}
void Screen::SetSize(int width, int height) {
    ScreenSize& size = CurrentState<ScreenSize>();
    size.width = std::max(1, width);
    size.height = std::max(1, height);
}

}  // namespace ambient
