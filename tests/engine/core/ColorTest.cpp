/*
 * Checks colour and rectangle arithmetic against small worked tables. Colours go from floats to
 * bytes and back, through HSV, and between gamma and linear values. Rectangles are tested at their
 * edges, where a point or an overlap changes from inside to outside.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Rect.h"

namespace ambient {
namespace {

TEST(Color, EightBitConversionRoundsAndClamps) {
    struct Case {
        Color c;
        Color32 expected;
    } cases[] = {
        {{0, 0.5f, 1, 1}, {0, 128, 255, 255}},
        {{-1, 2, 0.2f, 0}, {0, 255, 51, 0}},
        {{1.0f / 255, 254.0f / 255, 0.999f, 0.001f}, {1, 254, 255, 0}},
    };
    // Channels are scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, while 0.001
    // gives 0.255 and so 0. Values outside 0 to 1 are clamped first or last, with the same result.
    for (const Case& c : cases) EXPECT_EQ(Color32(c.c), c.expected);
    // Every byte value has to survive the trip through float, or repeated conversion would shift
    // colours.
    for (int v = 0; v < 256; ++v) {
        const Color32 c(std::uint8_t(v), std::uint8_t(255 - v), 7, 200);
        EXPECT_EQ(Color32(Color(c)), c);
    }
    EXPECT_EQ(Color(Color32(255, 0, 51, 0)), Color(1, 0, 0.2f, 0));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 50, 255}, 2), Color32(200, 100, 50, 255));
}

TEST(Color, LerpClampsAndHsvRoundTrips) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The last colour is a grey, which has no hue of its own and zero saturation, yet must still
    // come back unchanged.
    for (Color c :
         {Color(1, 0, 0), Color(0.2f, 0.7f, 0.4f), Color(0.9f, 0.1f, 0.8f), Color(0.3f, 0.3f, 0.3f)}) {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-5f);
        EXPECT_NEAR(back.g, c.g, 1e-5f);
        EXPECT_NEAR(back.b, c.b, 1e-5f);
    }
    for (float hue : {NAN, INFINITY, -INFINITY})  // a hue that is not finite is no sector index
        EXPECT_EQ(Color::HSVToRGB(hue, 1, 1), Color(1, 0, 0)) << hue;
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).Linear().r, 0.21404f, 1e-4f);
    EXPECT_NEAR(Color(0.21404f, 0, 1).Gamma().r, 0.5f, 1e-4f);
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsNeedsArea) {
    // Covers x from 1 up to but not including 5, and y from 2 up to but not including 5, so
    // neighbouring rectangles never share a point.
    const Rect r(1, 2, 4, 3);
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{1, 2}, true}, {{4.99f, 4.99f}, true}, {{5, 3}, false}, {{3, 5}, false}, {{0.99f, 3}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_TRUE(Rect(5, 5, -4, -3).Contains({3, 3}));  // negative size measured backwards
    // ...but x and y stay the minimum edges, so ranges drawn between them start at x and y.
    EXPECT_EQ(Rect(5, 5, -4, -3).Min(), Vector2(5, 5));
    // With a negative size the maximum, 5 - 4 and 5 - 3, lies below the minimum.
    EXPECT_EQ(Rect(5, 5, -4, -3).Max(), Vector2(1, 2));
    EXPECT_TRUE(r.Overlaps(Rect(4, 4, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // touching edges only
    EXPECT_EQ(r.Center(), Vector2(3, 3.5f));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);
    // x is (3 - 1) / 4 = 0.5. y would be (8 - 2) / 3 = 2 and is clamped to 1.
    EXPECT_EQ(Rect::PointToNormalized(r, {3, 8}), Vector2(0.5f, 1));
}

}  // namespace
}  // namespace ambient
