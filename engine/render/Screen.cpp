#include "engine/render/Screen.h"

#include <algorithm>

namespace ambient {

namespace {
int g_width = 1920;
int g_height = 1080;
}  // namespace

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

}  // namespace ambient
