/*
 * Checks that PNG bytes decode to RGBA pixels and that input which is no PNG, is cut short or
 * breaks the size limits ends in a std::runtime_error. The images are built in memory by the
 * fixtures, and refusals are matched by a fragment of the message, so rewording an error can fail
 * a case here.
 */
#include <gtest/gtest.h>

#include "PackageFixtures.h"
#include "engine/package/PngDecoder.h"

namespace ambient {
namespace {

TEST(PngDecoder, DecodesToRgba) {
    const auto png = fixtures::Png(3, 2, 10, 20, 30, 40);
    const Image image = PngDecoder::Decode(png);
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    // 24 bytes, so rows carry no padding; the loop below relies on whole groups of four.
    ASSERT_EQ(image.rgba.size(), 3u * 2 * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        EXPECT_EQ((std::vector<std::uint8_t>(image.rgba.begin() + i, image.rgba.begin() + i + 4)),
                  (std::vector<std::uint8_t>{10, 20, 30, 40}));
}

TEST(PngDecoder, RejectsBadInput) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    auto truncated = fixtures::Png(16, 16);
    // Takes the 12-byte IEND chunk and 8 bytes of the chunk before it, leaving the signature
    // intact.
    truncated.resize(truncated.size() - 20);
    const Case cases[] = {
        {"lying header", fixtures::LyingPng(65535, 65535),
         "65535 x 65535 pixels is over the limit of 8192 x 8192"},
        {"one side over", fixtures::LyingPng(8193, 1), "over the limit"},
        {"zero width", fixtures::LyingPng(0, 10), "over the limit"},
        {"in limits but no pixel data", fixtures::LyingPng(4000, 4000), "does not decode"},
        {"truncated", truncated, "does not decode"},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG"},
    };
    for (const Case& c : cases) {
        try {
            PngDecoder::Decode(c.bytes);
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(PngDecoder, UserLimitsApply) {
    PngDecoder::Limits limits;
    limits.maxWidth = 8;
    limits.maxHeight = 8;
    // One side over by a single pixel is enough to refuse, while 8 x 8, exactly at the limit,
    // still decodes.
    EXPECT_THROW(PngDecoder::Decode(fixtures::Png(9, 4), limits), std::runtime_error);
    EXPECT_EQ(PngDecoder::Decode(fixtures::Png(8, 8), limits).width, 8u);
}

}  // namespace
}  // namespace ambient
