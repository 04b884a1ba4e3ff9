#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "scenes/painting/PaintingTypes.h"
#include "tests/support/PackageRenderFixture.h"

using namespace ambient;

namespace {

// The built painting package at 320 × 180 under a fixed environment, settled at once (smoothing
// factors 1), after a minute: long enough for both carousels to have drawn for that environment.
class PaintingRenderTest : public test::PackageRenderFixture {
protected:
    void SetUp() override {
        RegisterPaintingTypes();
        Open("painting");
    }

    test::Image RenderAt(float dayProgress, const char* weatherIcon) {
        rt->PostMessage("DataObject", "UpdateData",
                        fmt::format(R"({{"useTimeOverride": true, "timeOverride": {}, "weatherIcon": "{}",
                            "discreteSmoothingAlpha": 1, "continuousSmoothingAlpha": 1}})",
                                    dayProgress, weatherIcon));
        RunTo(frames + 130, 0.5);
        return ReadOutput();
    }
};

// The references were looked at full size: warm strokes on cream at noon, cool grey-blue and
// desaturated at midnight in rain. Rewrite them (AMBIENT_UPDATE_REFERENCES=1) only after looking
// at <build>/render-frames/.
TEST_F(PaintingRenderTest, NoonClearAndMidnightRainMatchTheirReferences) {
    const test::Image noon = RenderAt(0.5f, "DAY_SUNNY");
    EXPECT_TRUE(MatchesSceneReference(noon, "painting_noon_clear", "tests/scenes/painting/reference"));
    const test::Image night = RenderAt(0.0f, "NIGHT_MOSTLY_CLOUDY_WITH_SHOWERS");
    EXPECT_TRUE(MatchesSceneReference(night, "painting_midnight_rain", "tests/scenes/painting/reference"));
    // Night in rain is darker and greyer than a clear noon.
    auto meanAndChroma = [](const test::Image& img, double& mean, double& chroma) {
        mean = chroma = 0;
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            const int r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
            mean += (r + g + b) / 3.0;
            chroma += std::max({r, g, b}) - std::min({r, g, b});
        }
        mean /= img.rgba.size() / 4.0;
        chroma /= img.rgba.size() / 4.0;
    };
    double noonMean, noonChroma, nightMean, nightChroma;
    meanAndChroma(noon, noonMean, noonChroma);
    meanAndChroma(night, nightMean, nightChroma);
    EXPECT_LT(nightMean, noonMean - 10);
    EXPECT_LT(nightChroma, noonChroma * 0.8);
    EXPECT_FALSE(log.Contains("rror"));
}

}  // namespace
