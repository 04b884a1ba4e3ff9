/*
 * Evaluates gradients in both modes against a table of expected colours. Colour and alpha have
 * separate key lists, each looked up on its own and then joined into one result.
 */
#include "engine/core/Gradient.h"

#include <gtest/gtest.h>

namespace ambient {
namespace {

// Takes the position too, so a failure inside a loop shows which sample it came from.
void ExpectColor(Color actual, Color expected, float t) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << "t = " << t;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << "t = " << t;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << "t = " << t;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << "t = " << t;
}

TEST(Gradient, DefaultAndEmptyAreOpaqueWhite) {
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        ExpectColor(Gradient().Evaluate(t), Color::White(), t);
        ExpectColor(Gradient({}, {}).Evaluate(t), Color::White(), t);
    }
}

TEST(Gradient, ColourAndAlphaAreEvaluatedIndependently) {
    // The alpha of 0.1 inside the colour keys must not appear in any result, since alpha comes
    // from its own list.
    const std::vector<GradientColorKey> colours{{Color(1, 0, 0, 0.1f), 0.2f}, {Color(0, 0, 1, 0.1f), 0.6f}};
    const std::vector<GradientAlphaKey> alphas{{1.0f, 0.5f}, {0.0f, 0.0f}};  // given out of order
    const Gradient blend(colours, alphas, GradientMode::Blend);
    const Gradient fixed(colours, alphas, GradientMode::Fixed);
    struct Case {
        float t;
        Color blended, stepped;
    } cases[] = {
        {0.0f, {1, 0, 0, 0}, {1, 0, 0, 0}},         {0.1f, {1, 0, 0, 0.2f}, {1, 0, 0, 1}},
        {0.2f, {1, 0, 0, 0.4f}, {1, 0, 0, 1}},      {0.3f, {0.75f, 0, 0.25f, 0.6f}, {0, 0, 1, 1}},
        {0.5f, {0.25f, 0, 0.75f, 1}, {0, 0, 1, 1}}, {0.6f, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {0.9f, {0, 0, 1, 1}, {0, 0, 1, 1}},         {-5.0f, {1, 0, 0, 0}, {1, 0, 0, 0}},
    };
    // At 0.3, blending is a quarter of the way from red to blue and has alpha 0.3 / 0.5 = 0.6.
    // Fixed mode takes the next key at or after the position instead: blue, with alpha 1.
    for (const Case& c : cases) {
        ExpectColor(blend.Evaluate(c.t), c.blended, c.t);
        ExpectColor(fixed.Evaluate(c.t), c.stepped, c.t);
    }
}

}  // namespace
}  // namespace ambient
