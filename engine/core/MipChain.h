#pragma once
#include <cstdint>

namespace ambient {

// Sizes of a full mipmap chain of an RGBA8 image: level 0 is the image, each next level halves both
// sides (rounding down, never below 1) until 1 × 1. The renderer allocates it and a package load
// counts it against its texture budget, so both read it from here.
struct MipChain {
    static constexpr int LevelCount(int width, int height) {
        int levels = 1;
        for (int size = width > height ? width : height; size > 1; size >>= 1) ++levels;
        return levels;
    }
    static constexpr std::uint64_t RgbaBytes(int width, int height, bool mipmapped) {
        std::uint64_t bytes = 0;
        const int levels = mipmapped ? LevelCount(width, height) : 1;
        for (int l = 0; l < levels; ++l) {
            const std::uint64_t w = width >> l > 0 ? width >> l : 1, h = height >> l > 0 ? height >> l : 1;
            bytes += w * h * 4;
        }
        return bytes;
    }
};

}  // namespace ambient
