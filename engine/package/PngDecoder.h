#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ambient {

// Decoded pixels, 8-bit RGBA, rows top to bottom.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG decoding for package input. The header's dimensions are checked against the limits before any
// pixel memory is taken, and libpng's own chunk allocations are capped, so a small file with lying
// chunk lengths cannot make it allocate much. Failures throw std::runtime_error with libpng's reason.
class PngDecoder {
public:
    struct Limits {
        std::uint32_t maxWidth = 8192;
        std::uint32_t maxHeight = 8192;
        std::uint64_t maxChunkBytes = 8ull << 20;  // ancillary chunks (text, ICC profiles)
    };
    static Image Decode(std::span<const std::uint8_t> png, const Limits& limits);
    static Image Decode(std::span<const std::uint8_t> png) { return Decode(png, Limits{}); }
    // Width and height from the header only.
    static bool ReadSize(std::span<const std::uint8_t> png, std::uint32_t& width, std::uint32_t& height);
};

}  // namespace ambient
