// PNG bytes decoded under small limits. Beyond the sanitizers: a decode either throws
// std::runtime_error or gives an image within the limits whose pixels fill it exactly, and the
// header read agrees with the decode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "engine/package/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ambient;
    const std::span<const std::uint8_t> png(data, size);
    PngDecoder::Limits limits;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    limits.maxChunkBytes = 64 << 10;
    std::uint32_t width = 0, height = 0;
    const bool sized = PngDecoder::ReadSize(png, width, height);
    try {
        const Image image = PngDecoder::Decode(png, limits);
        if (image.width == 0 || image.height == 0 || image.width > limits.maxWidth ||
            image.height > limits.maxHeight)
            std::abort();
        if (image.rgba.size() != std::size_t{image.width} * image.height * 4) std::abort();
        if (!sized || width != image.width || height != image.height) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
