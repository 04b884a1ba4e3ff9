/*
 * Checks the grading arithmetic by calling Evaluate and Dampen on components built outside a
 * runtime, then runs the grading components inside one. There a frame takes the smoothed outputs
 * of the DataObject, passes them through each component and leaves the results as parameters on
 * the layer's material, where the test reads them back. The graphics context has to exist before a
 * layer makes its material, and a changed input or a new component shows only after another Frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"
#include "scenes/painting/BrushwaveDataToShader.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/DistortWindThermal.h"
#include "scenes/painting/GoldenHourWhiteBalance.h"
#include "scenes/painting/NoonToFinalSaturation.h"
#include "scenes/painting/PaintingTypes.h"
#include "scenes/painting/TempToFinalSaturation.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace ambient;

namespace {

// A scene object with a renderer and its shared material, as a painterly scene's layer has.
struct GradedLayer {
    explicit GradedLayer(Runtime& rt) : object(rt.CreateObject("Layer")) {
        material = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        // The renderer gets the same Material instance the struct keeps, so what a component
        // writes through the renderer can be read from `material`.
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    SceneObject* object;
    std::shared_ptr<Material> material;
};

}  // namespace

TEST(GoldenHourWhiteBalanceTest, CloudCoverPicksItsAnchorsAlongAnSCurve) {
    struct Case {
        float golden, cloud, tint, balance;
    };
    // The anchors, as tint and balance, are 0.2 and 0.3 for a clear sky, 0.3 and 0.5 at half
    // cover, −0.1 and −0.1 when overcast. Golden-hourness scales the pair, so 0 gives no grade
    // whatever the cover.
    const Case cases[] = {
        {1.0f, 0.5f, 0.3f, 0.5f},  // half cover: exactly the half-cloud values
        {0.0f, 0.5f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.2f, 0.3f},    // clear sky
        {1.0f, -0.5f, 0.2f, 0.3f},   // below 0 counts as clear
        {1.0f, 1.0f, -0.1f, -0.1f},  // overcast
        {1.0f, 2.0f, -0.1f, -0.1f},
        {3.0f, 1.0f, -0.1f, -0.1f},  // golden-hourness clamps
        // a quarter cover: x = 0.5, s-curve(0.5, 4) = 0.3125 of the way from half to clear
        {1.0f, 0.25f, 0.3f - 0.1f * 0.3125f, 0.5f - 0.2f * 0.3125f},
    };
    GoldenHourWhiteBalance grading;
    for (const Case& c : cases) {
        const auto grade = grading.Evaluate(c.golden, c.cloud);
        EXPECT_FLOAT_EQ(grade.tint, c.tint) << c.golden << ", " << c.cloud;
        EXPECT_FLOAT_EQ(grade.whiteBalance, c.balance) << c.golden << ", " << c.cloud;
    }
}

TEST(SaturationGradingTest, NoonAndTemperatureMapOntoTheirRangesAndAnEmptyRangeWidens) {
    NoonToFinalSaturation noon;
    // Clearness picks the output range and noon the place within it: 0.5 to 1.5 when unclear, 1 to
    // 3 when clear.
    EXPECT_FLOAT_EQ(noon.Evaluate(1.0f, 1.0f), 3.0f);
    EXPECT_FLOAT_EQ(noon.Evaluate(0.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(noon.Evaluate(1.0f, 0.5f), 2.25f);  // between unclear 1.5 and clear 3
    EXPECT_FLOAT_EQ(noon.Evaluate(0.5f, 2.0f), 2.0f);   // clearness clamps
    // Equal ends leave no span to map over, so Evaluate moves highIn to lowIn + 1 = 1.5 and keeps
    // it there. Noon 1 is then halfway along, (1 − 0.5) / 1, which gives 2 between 1 and 3.
    noon.lowIn = noon.highIn = 0.5f;
    EXPECT_FLOAT_EQ(noon.Evaluate(1.0f, 1.0f), 2.0f);
    EXPECT_EQ(noon.highIn, 1.5f);

    TempToFinalSaturation temperature;
    struct Case {
        float degrees, saturation;
    };
    // Inputs outside 20 to 110 hold the end values. 65 is halfway, (65 − 20) / 90 = 0.5, so 1 +
    // 0.5 · 3 = 2.5.
    for (const Case c : {Case{-10, 1}, Case{20, 1}, Case{65, 2.5f}, Case{110, 4}, Case{200, 4}})
        EXPECT_FLOAT_EQ(temperature.Evaluate(c.degrees), c.saturation) << c.degrees;
    // A top below the bottom is widened the same way, to 20 + 1 = 21, which puts 20.5 halfway.
    temperature.highIn = 10;
    EXPECT_FLOAT_EQ(temperature.Evaluate(20.5f), 2.5f);
    EXPECT_EQ(temperature.highIn, 21.0f);
}

TEST(DistortWindThermalTest, AmplitudesRestAtTheMinimaAndSaturateTowardTheMaxima) {
    EXPECT_EQ(DistortWindThermal::Dampen(0.0f), 0.0f);
    EXPECT_EQ(DistortWindThermal::Dampen(-3.0f), 0.0f);  // a negative sum counts as none
    EXPECT_NEAR(DistortWindThermal::Dampen(0.1f), 0.0095195f, 1e-6f);
    EXPECT_NEAR(DistortWindThermal::Dampen(1.0f), 0.6258027f, 1e-5f);
    // Even a sum of 5 stays below 1, which keeps each amplitude under 0.15 + 0.65 = 0.8.
    EXPECT_NEAR(DistortWindThermal::Dampen(5.0f), 0.9011084f, 1e-5f);

    DistortWindThermal distort;
    const Vector2 still = distort.Evaluate(0, -40, 0, 0);
    EXPECT_FLOAT_EQ(still.x, 0.15f);
    EXPECT_FLOAT_EQ(still.y, 0.15f);
    // The negative sum dampens to 0, so cold cannot pull an amplitude below its 0.15 minimum.
    const Vector2 coldNoon = distort.Evaluate(0, -80, 0, 1);  // −0.1 on both axes
    EXPECT_FLOAT_EQ(coldNoon.x, 0.15f);
    // A storm: 0.03 + 40·0.03 + 1·0.01 = 1.24 across, 0.15 + 1.2 + 0.02 = 1.37 up.
    const Vector2 storm = distort.Evaluate(40, 80, 1, 0);
    EXPECT_NEAR(storm.x, 0.15f + 0.65f * DistortWindThermal::Dampen(1.24f), 1e-6f);
    EXPECT_NEAR(storm.y, 0.15f + 0.65f * DistortWindThermal::Dampen(1.37f), 1e-6f);
    EXPECT_GT(storm.y, storm.x);
    EXPECT_LT(storm.y, 0.8f);
    // DebugOut holds the latest result; the frame test below compares the material against it.
    EXPECT_EQ(distort.DebugOut.y, storm.y);
}

// Through a frame: each component writes its parameters onto the shared material of its object's
// renderer from the environment owner's outputs, and writes nothing without an owner.
TEST(GradingTest, ComponentsWriteTheirParametersOntoTheSharedMaterial) {
    // Makes the graphics context first, because GradedLayer creates a material.
    test::Context();
    RegisterPaintingTypes();
    Runtime rt;
    GradedLayer layer(rt);
    layer.object->AddComponent<BrushwaveDataToShader>();
    layer.object->AddComponent<TempToFinalSaturation>();
    rt.Frame(0.02);
    EXPECT_FALSE(layer.material->HasProperty("_Color_Saturation_1")) << "no environment owner yet";

    DataObject* environment = rt.CreateObject("DataObject")->AddComponent<DataObject>();
    environment->discreteSmoothingAlpha = 0.0f;  // hold the outputs where the test puts them
    environment->continuousSmoothingAlpha = 0.0f;
    environment->smoothDayness = 0.5f;
    environment->smoothTemperatureValue = 65.0f;
    environment->smoothCloudiness = 1.0f;
    environment->smoothGoldenhourness = 1.0f;
    environment->smoothWindSpeedValue = 40.0f;
    rt.Frame(0.02);
    const Material& m = *layer.material;
    EXPECT_FLOAT_EQ(m.GetFloat("_Color_Saturation_1"), 1.6f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Color_Saturation_2"), 1.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Color_Saturation_3"), 1.55f);
    // The temperature output divided by 200, here 65 / 200 = 0.325.
    EXPECT_FLOAT_EQ(m.GetFloat("_Distort_X_Amp"), 65.0f / 200);
    EXPECT_FLOAT_EQ(m.GetFloat("_Final_Saturation"), 2.5f);

    // A separate layer, because these components also write _Distort_X_Amp and _Final_Saturation
    // and would share those names with the first layer's pair.
    GradedLayer second(rt);
    second.object->AddComponent<GoldenHourWhiteBalance>();
    auto* distort = second.object->AddComponent<DistortWindThermal>();
    second.object->AddComponent<NoonToFinalSaturation>();
    rt.Frame(0.02);
    const Material& n = *second.material;
    // Full golden hour under full cloud gives the overcast anchor for both parameters.
    EXPECT_FLOAT_EQ(n.GetFloat("_Final_Tint"), -0.1f);
    EXPECT_FLOAT_EQ(n.GetFloat("_Final_White_Balance"), -0.1f);
    EXPECT_FLOAT_EQ(n.GetFloat("_Distort_X_Amp"), distort->DebugOut.x);
    EXPECT_FLOAT_EQ(n.GetFloat("_Distort_Y_Amp"), distort->DebugOut.y);
    EXPECT_GT(distort->DebugOut.x, 0.15f);
    EXPECT_FLOAT_EQ(n.GetFloat("_Final_Saturation"), 1.0f);  // far from noon under a clear sky
}
