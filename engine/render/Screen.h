#pragma once

namespace ambient {

// The size of the frame the current runtime shows (the player's --size; 1920 x 1080 unless set).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace ambient
