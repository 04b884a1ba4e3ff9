// A texture a material repeats must tile: a step between its last and first column (or row) shows
// as a seam wherever the sampling crosses it, and the painterly scenes' drifting flows sweep such a
// seam across the whole canvas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/JsonMapper.h"
#include "engine/data/JsonValue.h"
#include "engine/package/PngDecoder.h"

using namespace ambient;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mean difference per channel between pixel a and pixel b (offsets into rgba), over `count` pairs
// `stride` apart.
double MeanStep(const Image& img, size_t a, size_t b, size_t stride, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(int(img.rgba[a + i * stride + c]) - int(img.rgba[b + i * stride + c]));
    return sum / double(count * 3);
}

struct Steps {
    double wrapX, wrapY, inner;  // across the two wraps, and between neighbours inside
};

Steps Measure(const Image& img) {
    const size_t w = img.width, h = img.height, row = w * 4;
    Steps s{MeanStep(img, (w - 1) * 4, 0, row, h), MeanStep(img, (h - 1) * row, 0, 4, w), 0};
    for (size_t x = 0; x + 1 < w; ++x) s.inner += MeanStep(img, x * 4, (x + 1) * 4, row, h);
    s.inner /= double(w - 1);
    return s;
}

TEST(RepeatedTexturesTest, EveryTextureAPackageRepeatsTilesAcrossItsEdges) {
    int checked = 0;
    for (const auto& folder : std::filesystem::directory_iterator(AMBIENT_SOURCE_DIR "/content")) {
        const std::filesystem::path manifest = folder.path() / "manifest.json";
        if (!std::filesystem::exists(manifest)) continue;
        const std::string text = ReadFile(manifest);
        JsonValue assets;
        if (!JsonMapper::ForThread().Parse(text).Find("assets", assets)) continue;
        assets.ForEachElement([&](size_t, const JsonValue& asset) {
            JsonValue kind, wrap, entry;
            if (!asset.Find("kind", kind) || kind.GetString() != "texture" || !asset.Find("wrap", wrap) ||
                wrap.GetString() != "repeat" || !asset.Find("entry", entry))
                return true;
            const std::filesystem::path png = folder.path() / std::string(entry.GetString());
            const std::string bytes = ReadFile(png);
            const Image img = PngDecoder::Decode(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            const Steps s = Measure(img);
            // A seam is a step several times what neighbouring pixels differ by.
            EXPECT_LT(s.wrapX, 3 * s.inner + 1) << png << ": a seam where it repeats across";
            EXPECT_LT(s.wrapY, 3 * s.inner + 1) << png << ": a seam where it repeats down";
            ++checked;
            return true;
        });
    }
    EXPECT_GE(checked, 10) << "the painterly packages' repeated textures";
}

}  // namespace
