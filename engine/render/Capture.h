#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace ambient {

// Writing frames to image files.
class Capture {
public:
    // RGBA8 pixels in image order (top row first). Throws std::runtime_error when the file cannot
    // be written.
    static void WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);
};

}  // namespace ambient
