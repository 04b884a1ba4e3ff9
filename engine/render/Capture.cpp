#include "engine/render/Capture.h"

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

}  // namespace ambient
