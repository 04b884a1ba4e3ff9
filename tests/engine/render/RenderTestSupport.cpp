/*
 * Checks rendered frames against stored PNG references, and single colours against expected ones,
 * returning gtest results whose messages say what differed. A frame is first written to the build
 * tree, then either becomes the new reference or is compared with the old one, by size and then
 * pixel by pixel.
 */
#include "RenderTestSupport.h"

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include "engine/render/Capture.h"

namespace ambient::test {

::testing::AssertionResult MatchesReference(const Image& image, const std::string& name, int tolerance,
                                            double maxDifferentFraction, const std::string& referenceDir) {
    const std::filesystem::path outDir = std::filesystem::path(AMBIENT_BINARY_DIR) / "render-frames";
    std::filesystem::create_directories(outDir);
    // Written before any comparison, so the frame can be looked at even when the reference is
    // absent or does not match.
    Capture::WritePng((outDir / (name + ".png")).string(), image.width, image.height, image.rgba);

    const std::filesystem::path ref =
        std::filesystem::path(AMBIENT_SOURCE_DIR) / referenceDir / (name + ".png");
    if (const char* update = std::getenv("AMBIENT_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        Capture::WritePng(ref.string(), image.width, image.height, image.rgba);
        return ::testing::AssertionSuccess() << "reference written";
    }
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image deliver RGBA whatever the PNG holds, so both buffers share
    // the index p * 4 + c.
    stbi_uc* data = stbi_load(ref.string().c_str(), &w, &h, &channels, 4);
    if (!data)
        return ::testing::AssertionFailure()
               << "no reference " << ref << " (AMBIENT_UPDATE_REFERENCES=1 writes it)";
    std::unique_ptr<stbi_uc, void (*)(void*)> guard(data, stbi_image_free);
    // The loop below indexes the frame by the reference's size, so unequal sizes must end here.
    if (w != image.width || h != image.height)
        return ::testing::AssertionFailure()
               << "reference is " << w << "x" << h << ", frame " << image.width << "x" << image.height;
    size_t different = 0;
    int worst = 0;
    const size_t pixels = static_cast<size_t>(w) * h;
    for (size_t p = 0; p < pixels; ++p) {
        // A pixel counts once, by its worst channel, alpha included; a difference equal to the
        // tolerance passes.
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::abs(int(data[p * 4 + c]) - int(image.rgba[p * 4 + c])));
        worst = std::max(worst, d);
        if (d > tolerance) ++different;
    }
    // With the default 0.002, a 320x180 frame of 57600 pixels has a limit of 115.2: 115 differing
    // pixels pass, 116 fail.
    if (static_cast<double>(different) > maxDifferentFraction * static_cast<double>(pixels))
        return ::testing::AssertionFailure()
               << different << " of " << pixels << " pixels differ by more than " << tolerance << " (worst "
               << worst << ") from " << ref;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(const std::array<int, 4>& a, const std::array<int, 4>& e, int tolerance) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(a[c] - e[c]) > tolerance)
            return ::testing::AssertionFailure()
                   << fmt::format("({}, {}, {}, {}) is not near ({}, {}, {}, {})", a[0], a[1], a[2], a[3],
                                  e[0], e[1], e[2], e[3]);
    return ::testing::AssertionSuccess();
}

}  // namespace ambient::test
