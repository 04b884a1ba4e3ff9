#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "KoiFixtures.h"
#include "engine/core/StepAccount.h"
#include "scenes/koi/RadarFieldAccumulator.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

// One attack step that copies the radar values into the field: no decay worth the name, and a blur
// (which runs whenever its account holds more than the value account) too narrow to change anything.
constexpr const char* COPY_ONCE =
    R"({"_valueTimeStep": 1, "_attackTime": 1, "_decayTime": 1e12, "_blurTimeStep": 1e9, "_blurSigma": 0.01})";

std::vector<float> Grid(int w, int h) {
    std::vector<float> v(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[static_cast<size_t>(x + y * w)] = static_cast<float>(x + 10 * y) / 100.0f;
    return v;
}

}  // namespace

TEST(RadarFieldAccumulatorTest, KernelIsANormalisedSymmetricGaussian) {
    KoiRig rig;
    auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), R"({"_blurSigma": 0.8})");
    f->OnValidate();
    const auto& k = f->Kernel();
    float sum = 0;
    for (float w : k) sum += w;
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(k[0], k[8]);
    EXPECT_FLOAT_EQ(k[1], k[3]);
    EXPECT_NEAR(k[1] / k[4], std::exp(-1.0f / (2 * 0.64f)), 1e-6f);
    EXPECT_NEAR(k[0] / k[4], std::exp(-2.0f / (2 * 0.64f)), 1e-6f);
}

TEST(RadarFieldAccumulatorTest, ZeroWidthAndZeroAttackTimeAreTheirLimitsNotNaN) {
    struct Case {
        const char* tuning;
        float response;  // the curve's value everywhere
        float expected;  // every cell after one frame
    } cases[] = {
        // No blur: the kernel is the centre alone, so one attack step of 0.5 survives the blurs.
        {R"({"_blurSigma": 0, "_attackTime": 1, "_valueTimeStep": 0.5, "_blurTimeStep": 0.1})", 1.0f, 0.5f},
        {R"({"_blurSigma": 1e-30, "_attackTime": 1, "_valueTimeStep": 0.5, "_blurTimeStep": 0.1})", 1.0f,
         0.5f},
        // An attack time of 0 is an immediate full step; with no response it adds nothing.
        {R"({"_blurSigma": 0, "_attackTime": 0, "_valueTimeStep": 0.5, "_blurTimeStep": 1e9})", 1.0f, 1.0f},
        {R"({"_blurSigma": 0, "_attackTime": 0, "_valueTimeStep": 0.5, "_blurTimeStep": 1e9})", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        KoiRig rig;
        auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), c.tuning);
        rig.Edit(*f, R"({"_decayTime": 1e12, "_valueReponseCurve": [{"time": 0, "value": )" +
                         std::to_string(c.response) + "}]}");
        f->Accumulate(std::vector<float>(9, 1.0f), 3, 3, 0.5f);
        for (float v : f->Values()) EXPECT_FLOAT_EQ(v, c.expected) << c.tuning << " response " << c.response;
    }
    KoiRig rig;
    auto* wide = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), R"({"_blurSigma": 1e30})");
    for (float w : wide->Kernel()) EXPECT_FLOAT_EQ(w, 1.0f / 9.0f);
}

TEST(RadarFieldAccumulatorTest, SamplesAnswerZeroUntilTheFirstArray) {
    KoiRig rig;
    auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), COPY_ONCE);
    EXPECT_EQ(f->SampleValue(Vector2(0.5f, 0.5f)), 0.0f);
    EXPECT_EQ(f->SampleGradient(Vector2(0.5f, 0.5f)), Vector2(0.0f, 0.0f));
    f->Accumulate({}, 12, 12, 5.0f);  // an empty array changes nothing
    EXPECT_EQ(f->Width(), 0);
}

TEST(RadarFieldAccumulatorTest, CellCentresGiveTheCellAndOutsideClampsToTheBorder) {
    KoiRig rig;
    auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), COPY_ONCE);
    const int w = 6, h = 4;
    const std::vector<float> data = Grid(w, h);
    f->Accumulate(data, w, h, 1.0f);
    ASSERT_EQ(f->Width(), w);
    auto cell = [&](int x, int y) { return data[static_cast<size_t>(x + y * w)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_NEAR(f->SampleNormalized(Vector2((x + 0.5f) / w, (y + 0.5f) / h)), cell(x, y), 1e-6f)
                << x << "," << y;
    struct Case {
        Vector2 p;
        float expected;
    };
    const Case outside[] = {
        {{-3.0f, -3.0f}, cell(0, 0)},
        {{2.0f, -1.0f}, cell(w - 1, 0)},
        {{0.01f, 5.0f}, cell(0, h - 1)},
        {{1.0f, 1.0f}, cell(w - 1, h - 1)},
        {{(2 + 0.5f) / w, 9.0f}, cell(2, h - 1)},
        {{INFINITY, -INFINITY}, cell(w - 1, 0)},
        {{NAN, 0.5f}, 0.0f},  // a position gone NaN reads nothing, and no cell index comes from it
        {{0.5f, NAN}, 0.0f},
    };
    for (const Case& c : outside)
        EXPECT_NEAR(f->SampleNormalized(c.p), c.expected, 1e-6f) << c.p.x << "," << c.p.y;
    // Halfway between two centres: the mean of the pair.
    EXPECT_NEAR(f->SampleNormalized(Vector2(2.0f / w, 1.5f / h)), (cell(1, 1) + cell(2, 1)) / 2, 1e-6f);
    // The world samplers answer nothing until the field has an accessor to be fed through...
    EXPECT_EQ(f->SampleValue(Vector2(2.0f / w, 1.5f / h)), 0.0f);
    EXPECT_EQ(f->SampleGradient(Vector2(2.0f / w, 1.5f / h)), Vector2(0.0f, 0.0f));
    // ...which it takes before its first frame. Without a mapper, world positions are radar
    // coordinates; the gradient is per normalised unit.
    auto* accessor = rig.Add<RadarDataAccessor>(rig.Make("Radar"));
    rig.rt.Frame(0.0f);
    EXPECT_NEAR(f->SampleValue(Vector2(2.0f / w, 1.5f / h)), (cell(1, 1) + cell(2, 1)) / 2, 1e-6f);
    const Vector2 g = f->SampleGradient(Vector2(2.0f / w, 1.5f / h));
    EXPECT_NEAR(g.x, (cell(2, 1) - cell(1, 1)) * w, 1e-4f);
    rig.rt.DestroyImmediate(accessor);
    EXPECT_EQ(f->SampleValue(Vector2(2.0f / w, 1.5f / h)), 0.0f);
    EXPECT_EQ(f->SampleGradient(Vector2(2.0f / w, 1.5f / h)), Vector2(0.0f, 0.0f));
}

TEST(RadarFieldAccumulatorTest, EqualRangeLimitsGiveEveryCellTheCurveAtZero) {
    KoiRig rig;
    auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), R"({"_valueTimeStep": 0.5, "_attackTime": 5,
        "_decayTime": 1e12, "_blurTimeStep": 1e9, "_blurSigma": 0.01, "_minValue": 0.5, "_maxValue": 0.5,
        "_valueReponseCurve": [{"time": 0, "value": 0.3}, {"time": 1, "value": 1}]})");
    f->Accumulate(Grid(3, 3), 3, 3, 1.0f);  // two steps of 0.3 × 0.5 / 5
    for (float v : f->Values()) EXPECT_NEAR(v, 0.06f, 1e-6f);
}

TEST(RadarFieldAccumulatorTest, LongFramesInterleaveStepsByTheLargerAccount) {
    KoiRig rig;
    // One cell: a blur multiplies it by the kernel's centre, an attack adds 0.375 / 3.75.
    auto* f =
        rig.Add<RadarFieldAccumulator>(rig.Make("Field"), R"({"_valueTimeStep": 0.375, "_attackTime": 3.75,
        "_decayTime": 1e12, "_blurTimeStep": 0.25, "_blurSigma": 1})");
    const std::vector<float> one{1.0f};
    f->Accumulate(one, 1, 1, 1.0f);
    // Accounts 1 | 1: value, blur, blur, value, blur, value (its account goes below zero), blur.
    const float k = f->Kernel()[4];
    const float expected = (((0.1f * k * k + 0.1f) * k) + 0.1f) * k;
    EXPECT_NEAR(f->Values()[0], expected, 1e-6f);
    // The value account owes 0.125 s: the next 0.375 s frame runs one blur and no attack.
    f->Accumulate(one, 1, 1, 0.25f);
    EXPECT_NEAR(f->Values()[0], expected * k, 1e-6f);
}

TEST(RadarFieldAccumulatorTest, ValuesStayInTheUnitRangeAndClimbAtAttackMinusDecay) {
    KoiRig rig;
    auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), R"({"_valueTimeStep": 0.1, "_attackTime": 2,
        "_decayTime": 4, "_blurTimeStep": 1e9, "_blurSigma": 0.01, "_minValue": 0, "_maxValue": 2})");
    std::vector<float> data(16, 5.0f);  // above the range: full response
    data[3] = -4.0f;                    // below: none
    f->Accumulate(data, 4, 4, 1.0f);
    EXPECT_NEAR(f->Values()[0], 1.0f * (1.0f / 2 - 1.0f / 4), 1e-5f);
    for (int i = 0; i < 40; ++i) f->Accumulate(data, 4, 4, 0.5f);
    for (float v : f->Values()) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(f->Values()[0], 1.0f);
    EXPECT_EQ(f->Values()[3], 0.0f);
}

TEST(RadarFieldAccumulatorTest, ANewGridSizeStartsTheFieldAgainAtZero) {
    KoiRig rig;
    auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), COPY_ONCE);
    f->Accumulate(std::vector<float>(4, 1.0f), 2, 2, 1.0f);
    EXPECT_EQ(f->Values()[0], 1.0f);
    f->Accumulate(std::vector<float>(9, 0.0f), 3, 3, 0.5f);  // half a step: nothing runs yet
    EXPECT_EQ(f->Width(), 3);
    for (float v : f->Values()) EXPECT_EQ(v, 0.0f);
}

TEST(RadarFieldAccumulatorTest, PeriodsOfAnySizeEndTheFrame) {
    // A period too small to be taken off its account in float used to keep the frame looping.
    struct Case {
        const char* periods;
        float dt;
    } cases[] = {
        {R"({"_valueTimeStep": 0, "_blurTimeStep": -1})", 1.0f},
        {R"({"_valueTimeStep": 1e-30, "_blurTimeStep": 0.1})", 0.016f},
        {R"({"_valueTimeStep": 0.1, "_blurTimeStep": 1e-30})", 0.016f},
        {R"({"_valueTimeStep": 1e-45, "_blurTimeStep": 1e-45})", 0.016f},
        {R"({"_valueTimeStep": 0.1, "_blurTimeStep": 0.1})", 1e6f},
        {R"({"_valueTimeStep": 0.1, "_blurTimeStep": 0.1})", std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        KoiRig rig;
        auto* f = rig.Add<RadarFieldAccumulator>(rig.Make("Field"), c.periods);
        for (int frame = 0; frame < 3; ++frame) f->Accumulate(std::vector<float>(4, 1.0f), 2, 2, c.dt);
        for (float v : f->Values()) {
            EXPECT_GE(v, 0.0f) << c.periods;
            EXPECT_LE(v, 1.0f) << c.periods;
        }
    }
}

TEST(RadarFieldAccumulatorTest, AStalledFrameRunsAtMostTheCappedSteps) {
    KoiRig rig;
    auto* f =
        rig.Add<RadarFieldAccumulator>(rig.Make("Field"), R"({"_valueTimeStep": 0.1, "_attackTime": 1000,
        "_decayTime": 1e12, "_blurTimeStep": 1e9, "_blurSigma": 0.01})");
    const std::vector<float> one{1.0f};
    f->Accumulate(one, 1, 1, 1e4f);  // owes 100,000 attack steps of 1e-4 each
    EXPECT_NEAR(f->Values()[0], StepAccount::MAX_PER_FRAME * 1e-4f, 1e-6f);
    f->Accumulate(one, 1, 1, 0.1f);  // the backlog is dropped, not run on later frames
    EXPECT_NEAR(f->Values()[0], (StepAccount::MAX_PER_FRAME + 1) * 1e-4f, 1e-6f);
}
