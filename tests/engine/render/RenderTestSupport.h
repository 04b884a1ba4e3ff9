#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"

namespace ambient::test {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;

// One headless context for the whole test program (only one GL context may live at a time).
inline GraphicsContext& Context() {
    static std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen();
    context->MakeCurrent();
    return *context;
}

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // (x, y) from the top-left, like an image viewer.
    std::array<int, 4> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

inline Image Read(const RenderTexture& target) {
    Image img;
    img.width = target.Width();
    img.height = target.Height();
    target.ReadPixels(img.rgba);
    return img;
}

// Compares with <referenceDir>/<name>.png, the folder relative to the source tree. Set
// AMBIENT_UPDATE_REFERENCES=1 to write the references instead (after looking at the frames in
// <build>/render-frames/).
::testing::AssertionResult MatchesReference(
    const Image& image, const std::string& name, int tolerance = 8, double maxDifferentFraction = 0.002,
    const std::string& referenceDir = "tests/engine/render/reference");

// Near a colour in 0..255 per channel.
::testing::AssertionResult Near(const std::array<int, 4>& actual, const std::array<int, 4>& expected,
                                int tolerance = 3);

}  // namespace ambient::test
