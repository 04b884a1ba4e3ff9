/*
 * Checks that a frame's RGBA8 bytes fit its size exactly, then writes them as a PNG or copies them
 * into top-down rows; WritePng does no turning, so a bottom-up frame goes through CopyTopDown
 * first.
 */
#include "engine/render/Capture.h"

#include <cstring>
#include <stdexcept>

#include <stb_image_write.h>

namespace ambient {

void Capture::WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("WritePng: pixel data does not match " + std::to_string(width) + "x" +
                                    std::to_string(height));
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("cannot write " + path);
}

void Capture::CopyTopDown(std::span<const std::uint8_t> rgba, int width, int height, bool bottomUp,
                          std::vector<std::uint8_t>& out) {
    const size_t row = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<size_t>(height))
        throw std::invalid_argument("frame pixel data does not match " + std::to_string(width) + "x" +
                                    std::to_string(height));
    // The resize may move out's storage, and memcpy allows no overlap, so rgba must not view out
    // itself.
    out.resize(rgba.size());
    if (!bottomUp) {
        std::memcpy(out.data(), rgba.data(), rgba.size());
        return;
    }
    // Whole rows change places while the pixels in them keep their order: with height 3, row 0
    // comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * row,
                    rgba.data() + static_cast<size_t>(height - 1 - y) * row, row);
}

}  // namespace ambient
