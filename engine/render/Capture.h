#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ambient {

// Writing frames to image files.
class Capture {
public:
    // RGBA8 pixels in image order (top row first). Throws std::runtime_error when the file cannot
    // be written.
    static void WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);
    // Copies a frame into `out` (resized and reused) in image order; `bottomUp` frames, as GL reads
    // them, are turned over on the way.
    static void CopyTopDown(std::span<const std::uint8_t> rgba, int width, int height, bool bottomUp,
                            std::vector<std::uint8_t>& out);
};

}  // namespace ambient
