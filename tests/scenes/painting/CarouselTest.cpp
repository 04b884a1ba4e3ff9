/*
 * Checks how a painting's texture layers are picked and cross-faded. Three layers overlap: during
 * a fade the active one comes in while the next goes out, and a new texture is put on a layer only
 * once its mix has reached 0. The fade clock is tested alone with made-up times, then through two
 * carousel components, either by runtime frames or by calling Start and then Step with a hand-made
 * environment. Bundles are drawn by how well their profile matches the environment, and the draws
 * that are counted use seeded random numbers, so the counts repeat. Tests that need a material are
 * skipped without a GL context.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "PaintingRig.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/RollingState.h"
#include "scenes/painting/TextureCarousel.h"
#include "scenes/painting/VectorProximityTextureCarousel.h"

using namespace ambient;
using namespace ambient::paintingtest;

namespace {

using Carousel = VectorProximityTextureCarousel;

TEST(RollingStateTest, StartsOnTheFirstCallAndReportsTheFadedLayerExactlyAtEachBoundary) {
    // The first argument is the dwell between fades, the second the length of a fade, both in
    // seconds.
    RollingState clock(0, 11);
    int layer = -1;
    // The first call only starts the clock: 100 becomes the start of the fade, which therefore
    // ends at 100 + 11 = 111.
    EXPECT_FALSE(clock.updateValues(100, layer));
    EXPECT_EQ(clock.phase, RollingState::Phase::Active);
    // A mix of 0 hides a layer. Layer 2 is the active one and starts hidden; layer 0 starts in
    // full and is the one to fade out.
    EXPECT_EQ(clock.mixValues, (std::vector<float>{1, 1, 0}));
    // Mid-fade: the active layer (2) and the one after it (0) meet at 0.5; the third stays at 1.
    EXPECT_FALSE(clock.updateValues(105.5, layer));
    EXPECT_FLOAT_EQ(clock.mixValues[2], 0.5f);
    EXPECT_FLOAT_EQ(clock.mixValues[0], 0.5f);
    EXPECT_FLOAT_EQ(clock.mixValues[1], 1.0f);
    EXPECT_FALSE(clock.updateValues(110.999, layer));
    // True comes only on the call that completes a fade, together with the layer that has just
    // faded out, whose texture can now be changed unseen.
    EXPECT_TRUE(clock.updateValues(111, layer));
    EXPECT_EQ(layer, 0);
    EXPECT_FLOAT_EQ(clock.mixValues[0], 0.0f) << "the reported layer is invisible on the swap frame";
    EXPECT_FLOAT_EQ(clock.mixValues[2], 1.0f);
    // Dwell 0: the next frame starts the next fade, which brings layer 0 in and takes layer 1 out.
    EXPECT_FALSE(clock.updateValues(111, layer));
    EXPECT_EQ(clock.phase, RollingState::Phase::Active);
    EXPECT_TRUE(clock.updateValues(122, layer));
    EXPECT_EQ(layer, 1);
    EXPECT_FLOAT_EQ(clock.mixValues[1], 0.0f);
}

TEST(RollingStateTest, AZeroFadeCutsAtOnceAndADwellPausesWithTheMixesHeld) {
    RollingState cut(0, 0);
    int layer = -1;
    cut.updateValues(0, layer);
    // The same time again completes a fade of no length. Elapsed time over length would be 0 / 0
    // here, which is why the mixes are checked for NaN below.
    EXPECT_TRUE(cut.updateValues(0, layer));
    EXPECT_EQ(cut.mixValues, (std::vector<float>{0, 1, 1}));
    for (float m : cut.mixValues) EXPECT_FALSE(std::isnan(m));

    // The fade runs from 0 to 2 and the dwell of 5 follows, so 6.9 is still in the pause and 7
    // starts the next fade.
    RollingState paused(5, 2);
    paused.updateValues(0, layer);
    EXPECT_TRUE(paused.updateValues(2, layer));
    const auto held = paused.mixValues;
    EXPECT_FALSE(paused.updateValues(6.9, layer));
    EXPECT_EQ(paused.mixValues, held);
    EXPECT_EQ(paused.phase, RollingState::Phase::Dwell);
    EXPECT_FALSE(paused.updateValues(7, layer));
    EXPECT_EQ(paused.phase, RollingState::Phase::Active);

    // After a stalled frame the clock starts again from then, rather than swapping every frame
    // until it has caught up with the fades it missed.
    RollingState stalled(0, 11);
    stalled.updateValues(0, layer);
    // This call comes 19 s late but yields a single swap. The next fade counts from 30, so 41
    // completes it; counted from 30.1 it would have had only 10.9 of its 11 s.
    EXPECT_TRUE(stalled.updateValues(30, layer));
    EXPECT_FALSE(stalled.updateValues(30.1, layer));
    EXPECT_FALSE(stalled.updateValues(35, layer));
    EXPECT_TRUE(stalled.updateValues(41, layer));
}

// The clocks through the carousel component on exact frames: the distortion layers swap every 11 s
// and the colour layers every 29 s, each onto the layer whose mix is 0 on that frame.
TEST(TextureCarouselTest, SwapsAtMultiplesOfElevenAndTwentyNineSecondsOntoTheInvisibleLayer) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    SceneObject* o = rig.rt.CreateObject("Painting");
    auto* renderer = o->AddComponent<SpriteRenderer>();
    auto material = PlainMaterial();
    renderer->SetSharedMaterial(material);
    auto* carousel = rig.Add<TextureCarousel>(o);
    // Slots 0, 10, 20, 30 and 40 are filled with gaps between them, so the count of five below
    // also shows that empty slots are dropped.
    for (int i = 0; i < 5; ++i) carousel->DistortionSlots()[i * 10] = NamedTexture("d" + std::to_string(i));
    carousel->ColorSlots()[0] = NamedTexture("c0");
    // Index 47 is the last colour slot that is read. Index 48 is filled as well, to show that it
    // is left out.
    carousel->ColorSlots()[47] = NamedTexture("c47");
    carousel->ColorSlots()[48] = NamedTexture("c48 (not read)");
    const std::array<const char*, 3> disTex{"_Distort_1", "_Distort_2", "_Distort_3"};
    const std::array<const char*, 3> disMix{"_Distort_Mix_1", "_Distort_Mix_2", "_Distort_Mix_3"};
    const std::array<const char*, 3> colMix{"_Color_Mix_1", "_Color_Mix_2", "_Color_Mix_3"};

    // 0.25 s frames are exact in the clock, so the boundaries land on frames. A swap is seen as a
    // texture written into a slot that was cleared after the last one.
    std::vector<double> distortionSwaps, colorSwaps;
    // Frame 0 has no length and 240 quarter seconds follow, so the run covers 0 to 60 s: five ends
    // of an 11 s fade and two of a 29 s one.
    for (int frame = 0; frame <= 4 * 60; ++frame) {
        rig.rt.Frame(frame == 0 ? 0.0 : 0.25);
        const double t = rig.rt.GetClock().Now();
        if (frame == 0) {
            EXPECT_EQ(carousel->Distortions().size(), 5u);
            EXPECT_EQ(carousel->Colors().size(), 2u) << "slots past col048 are not read";
        }
        for (int i = 0; i < 3; ++i) {
            if (material->GetTexture(disTex[i])) {
                distortionSwaps.push_back(t);
                EXPECT_FLOAT_EQ(material->GetFloat(disMix[i]), 0.0f) << "at " << t;
                // Without this clearing, the texture would still be there on the next frame and be
                // counted as another swap.
                material->SetTexture(disTex[i], nullptr);
            }
            const std::string colName = "_Color_" + std::to_string(i + 1);
            if (material->GetTexture(colName)) {
                colorSwaps.push_back(t);
                EXPECT_FLOAT_EQ(material->GetFloat(colMix[i]), 0.0f) << "at " << t;
                EXPECT_NE(material->GetTexture(colName)->Name(), "c48 (not read)");
                material->SetTexture(colName, nullptr);
            }
        }
    }
    // There is no entry at 0, so starting this carousel writes no texture; the first arrives when
    // the first fade ends.
    EXPECT_EQ(distortionSwaps, (std::vector<double>{11, 22, 33, 44, 55}));
    EXPECT_EQ(colorSwaps, (std::vector<double>{29, 58}));
}

TEST(VectorProximityTextureCarouselTest, WeightsFollowTheProfileAndClampANegativeBaseAtZero) {
    const ProximityVector state(1, 1, 0, 0, 0, 1, 1, 0, 0.5f);
    std::vector<TextureParameterBundle> bundles(4);
    bundles[0].proximityVector = state;                                       // a perfect match
    bundles[1].proximityVector = ProximityVector(1, 0, 1, 1, 1, 0, 0, 1, 0);  // the opposite
    bundles[2].gainsProximityVector = ProximityVector(0.0f);                  // no gains
    bundles[3].proximityVector = ProximityVector(1, 0, 1, 1, 1, 0, 0, 1, 0);
    bundles[3].gainsProximityVector = ProximityVector(3.0f);  // the base goes negative
    std::vector<float> weights;
    // A bias of 1 on each signal makes them count alike, and the last argument is the power that
    // the match is raised to.
    const float total = Carousel::UpdateDistances(bundles, ProximityVector(1.0f), state, weights, 3);
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_FLOAT_EQ(weights[0], 1.0f);
    // Opposite on 7 of the 9 signals, day progress half off: (1 + 0.5) / 9, cubed.
    EXPECT_NEAR(weights[1], std::pow(1.5f / 9, 3.0f), 1e-6);
    EXPECT_FLOAT_EQ(weights[2], 0.0f);
    // A negative base would stay negative when cubed and pull the total down, and with a
    // fractional power it would become NaN.
    EXPECT_FLOAT_EQ(weights[3], 0.0f);
    EXPECT_FALSE(std::isnan(total));
    EXPECT_FLOAT_EQ(total, weights[0] + weights[1]);
    // The bias times the gains, 1 × 3 on each signal, is stored in the bundle.
    EXPECT_EQ(bundles[3].internalBiasedProximityVector, ProximityVector(3.0f));
    // The carousel's bias scales the gains: with only unknownness weighted every bundle matches.
    Carousel::UpdateDistances(bundles, ProximityVector(), state, weights, 3);
    // Both vectors have an unknownness of 1, so the seven opposite signals drop out and the weight
    // is 1 cubed.
    EXPECT_FLOAT_EQ(weights[1], 1.0f);
}

TEST(VectorProximityTextureCarouselTest, DrawsWithExclusionsWhenFewerBundlesThanExcludedLayers) {
    Random::State state = Random::Seeded(7);
    // The generator now points at a local variable, so it has to be set back to null before this
    // test returns.
    Random::SetCurrent(&state);
    // Layers 0 and 2 both show bundle 0, so three excluded layers rule out only two bundles.
    const std::array<int, 3> shown{0, 1, 0};
    struct Case {
        std::vector<float> weights;
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {{1.0f}, {0}},                    // one bundle: every draw returns it
        {{0.5f, 0.5f}, {0, 1}},           // two bundles, both shown: a repeat is unavoidable
        {{0.0f, 0.0f, 0.0f}, {0, 1, 2}},  // all weights 0: the uniform fallback
        {{1.0f, 1.0f, 1e-3f}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        float total = 0;
        for (float w : c.weights) total += w;
        std::map<int, int> counts;
        for (int i = 0; i < 300; ++i)
            ++counts[Carousel::SelectRandomWeightedElementWithExclusions(c.weights, total, shown)];
        for (auto [pick, n] : counts)
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), pick), c.allowed.end()) << pick;
        // Only the last case gets in here, with a total of 2.001. By weight alone bundle 2 would
        // win 0.001 / 2.001 of the draws, about 0.15 in 300, so more than 100 wins must come from
        // the exclusions.
        if (c.weights.size() == 3 && total > 1) {
            EXPECT_GT(counts[2], 100) << "the one unshown bundle wins after three shown draws";
        }
    }
    // An empty list has no index to return, so a caller has to test for -1 before indexing.
    EXPECT_EQ(Carousel::SelectRandomWeightedElementWithExclusions({}, 0, shown), -1);
    Random::SetCurrent(nullptr);
}

// A carousel with day and night textures at a midnight environment (what the environment owner
// settles to with the time forced to 0 under a clear night sky) shows the night ones most of the time.
TEST(VectorProximityTextureCarouselTest, AtMidnightPicksNightProfiledTexturesMostOften) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    Random::InitState(1234);
    SceneObject* o = rig.rt.CreateObject("Painting");
    o->AddComponent<SpriteRenderer>()->SetSharedMaterial(PlainMaterial());
    Material* material = o->GetComponent<SpriteRenderer>()->SharedMaterial().get();
    auto* carousel = rig.Add<Carousel>(o, R"({"disSelectionBias": {"unknownness": 1, "dayness": 1,
        "cloudiness": 1, "drippiness": 1, "coldness": 1, "clearness": 1, "nooniness": 1, "nightiness": 1,
        "dayProgress": 1}, "disPointPower": 3})");
    // At midnight a night bundle matches on all nine signals and weighs 1. A noon bundle is fully
    // off on dayness, nooniness and nightiness and half off on day progress: (9 - 3.5) / 9 = 0.61,
    // cubed about 0.23. With ten of each, plain draws would pick night 10 / 12.3 of the time,
    // about 81%. Excluding the shown bundles, mostly night ones, lowers that, and the 70% bound
    // leaves room for it.
    const ProximityVector night(1, 0, 0, 0, 0, 1, 0, 1, 0), noon(1, 1, 0, 0, 0, 1, 1, 0, 0.5f);
    for (int i = 0; i < 20; ++i) {
        // Only even slots are filled, so a slot number is not the bundle's position in the packed
        // list.
        TextureParameterBundle& b = carousel->TexBundlesDis()[i * 2];
        b.tex = NamedTexture(i < 10 ? "night" : "noon");
        b.proximityVector = i < 10 ? night : noon;
    }
    // No runtime frame runs in this test, so Start is called by hand, and only after the slots are
    // filled, since it gathers the entries that have a texture.
    carousel->Start();
    PaintingEnvironment midnight;
    midnight.state = night;
    std::map<std::string, int> picked;
    const int SWAPS = 300;
    for (int swap = 1; swap <= SWAPS; ++swap) {
        // Steps are 5.5 s apart, so two of them span one 11 s fade and a pass of the loop brings
        // at most one new pick.
        carousel->Step(11.0 * swap - 5.5, midnight, material);
        carousel->Step(11.0 * swap, midnight, material);
        const int layer = (carousel->DistortionRoller().indexActive) % 3;
        // The layer leads to a position in the packed list, and that position to the bundle on
        // show.
        const int index = carousel->DistortionActives()[layer];
        ++picked[carousel->Distortions()[index].tex->Name()];
    }
    EXPECT_GT(picked["night"], SWAPS * 7 / 10) << picked["night"] << " of " << SWAPS;
    EXPECT_GT(picked["noon"], 0) << "exclusions still let the day textures through now and then";
}

// The same through the environment owner, with the time forced to midnight and a clear night sky.
TEST(VectorProximityTextureCarouselTest, ForcedMidnightThroughTheEnvironmentOwnerFavoursNightTextures) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    Random::InitState(99);
    auto* owner = rig.rt.CreateObject("DataObject")->AddComponent<DataObject>();
    FromJsonOverwrite(R"({"useTimeOverride": true, "timeOverride": 0, "weatherIcon": "NIGHT_CLEAR",
        "discreteSmoothingAlpha": 1, "continuousSmoothingAlpha": 1})",
                      *owner);
    SceneObject* o = rig.rt.CreateObject("Painting");
    o->AddComponent<SpriteRenderer>()->SetSharedMaterial(PlainMaterial());
    auto* carousel = rig.Add<Carousel>(o, R"({"disSelectionBias": {"unknownness": 1, "dayness": 1,
        "cloudiness": 1, "drippiness": 1, "coldness": 1, "clearness": 1, "nooniness": 1, "nightiness": 1,
        "dayProgress": 1}})");
    for (int i = 0; i < 20; ++i) {
        TextureParameterBundle& b = carousel->TexBundlesDis()[i];
        b.tex = NamedTexture(i % 2 ? "night" : "noon");
        b.proximityVector = i % 2 ? ProximityVector(1, 0, 0, 0, 0, 1, 0, 1, 0)
                                  : ProximityVector(1, 1, 0, 0, 0, 1, 1, 0, 0.5f);
    }
    std::map<std::string, int> picked;
    // This frame of no length starts the clocks at 0, so each later pair of 5.5 s frames ends on a
    // multiple of 11 s, where a fade ends.
    rig.rt.Frame(0);
    for (int swap = 1; swap <= 200; ++swap) {
        rig.rt.Frame(5.5);
        rig.rt.Frame(5.5);
        const int layer = carousel->DistortionRoller().indexActive;
        ++picked[carousel->Distortions()[carousel->DistortionActives()[layer]].tex->Name()];
    }
    // If the owner had not reached full nightiness, the count below would be measuring some other
    // time of day.
    EXPECT_FLOAT_EQ(owner->smoothNightiness, 1.0f);
    EXPECT_GT(picked["night"], 140) << picked["night"] << " of 200";
}

TEST(VectorProximityTextureCarouselTest, LayerParametersComeFromTheShownBundleAndOpenWidgetsAddBlur) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    SceneObject* o = rig.rt.CreateObject("Painting");
    auto material = PlainMaterial();
    o->AddComponent<SpriteRenderer>()->SetSharedMaterial(material);
    auto* carousel = rig.Add<Carousel>(o, R"({"distortionLODBlurOffsets": {"x": 0.1, "y": 0.2, "z": 0.3},
        "distortionHueOffsets": {"x": 5, "y": 0, "z": 0}, "distortionSaturationScales": {"x": 2, "y": 1, "z": 1}})");
    // The one filled slot becomes entry 0 of the packed list, and all three layers have to share
    // it despite the exclusions.
    TextureParameterBundle& b = carousel->TexBundlesDis()[7];
    b.tex = NamedTexture("only");
    b.LODBlurBase = 2;
    b.hueBase = 10;
    b.satBase = 0.5f;
    b.levelsMap = Vector4(0.1f, 0.9f, 0, 1);
    carousel->Start();
    ASSERT_EQ(carousel->Distortions().size(), 1u);
    EXPECT_EQ(carousel->DistortionActives(), (std::vector<int>{0, 0, 0}));
    PaintingEnvironment closed, open;
    open.widgetsState = 1;
    carousel->Step(0, closed, material.get());
    // Offsets belong to the layer and are added to the bundle's base: blur 2 + 0.1, hue 10 + 5.
    // Saturation is scaled instead, 0.5 × 2.
    EXPECT_FLOAT_EQ(material->GetFloat("_Distort_LOD_Blur_1"), 2.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Distort_Hue_Shift_1"), 15.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Distort_Saturation_1"), 1.0f);
    EXPECT_EQ(material->GetVector("_Distort_Remap_2"), Vector4(0.1f, 0.9f, 0, 1));
    carousel->Step(1, open, material.get());
    // Open widgets add the same 1.2 on top of each layer's own offset, in full on the first step:
    // 3.3 on layer 1 and 3.5 on layer 3.
    EXPECT_FLOAT_EQ(material->GetFloat("_Distort_LOD_Blur_1"), 2.1f + 1.2f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Distort_LOD_Blur_3"), 2.3f + 1.2f);
    ASSERT_NE(material->GetTexture("_Distort_2"), nullptr) << "set-up shows a bundle on every layer";
    EXPECT_EQ(material->GetTexture("_Distort_2")->Name(), "only");
}

// The default of 40 empty entries: nothing to draw from. The layers keep the material's textures,
// the clocks and the mixes still run, and no draw reads past the empty list.
TEST(VectorProximityTextureCarouselTest, WithNoUsableTextureKeepsTheMaterialsTexturesAndRunsTheClocks) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    SceneObject* o = rig.rt.CreateObject("Painting");
    o->AddComponent<SpriteRenderer>()->SetSharedMaterial(PlainMaterial());
    Material* material = o->GetComponent<SpriteRenderer>()->SharedMaterial().get();
    auto authored = NamedTexture("authored");
    material->SetTexture("_Distort_1", authored);
    material->SetTexture("_Color_3", authored);
    auto* carousel = rig.Add<Carousel>(o);
    EXPECT_EQ(carousel->TexBundlesDis().size(), 40u);
    rig.Frames(1, 0);
    // These 70 s hold distortion fade ends at 11, 22, 33, 44, 55 and 66 s, and colour fade ends at
    // 29 and 58 s.
    rig.Frames(4 * 70, 0.25);
    EXPECT_TRUE(carousel->Distortions().empty());
    // This layer is due for a swap at 11 and again at 44 s, and with nothing to draw it must keep
    // its texture both times.
    EXPECT_EQ(material->GetTexture("_Distort_1"), authored);
    EXPECT_EQ(material->GetTexture("_Color_3"), authored);
    // The active layer starts at 2 and moves on by one with each fade, wrapping after three: 8 % 3
    // = 2 here and 4 % 3 = 1 for the colours.
    EXPECT_EQ(carousel->DistortionRoller().indexActive, (2 + 6) % 3) << "six fades in 70 s";
    EXPECT_EQ(carousel->ColorRoller().indexActive, (2 + 2) % 3);
    // Material names count layers from 1, hence the + 1. At 70 s the colour fade that began at 58
    // is 12 s into its 29, so the mix is compared partway through a fade, not at an end.
    EXPECT_FLOAT_EQ(
        material->GetFloat("_Color_Mix_" + std::to_string(carousel->ColorRoller().indexActive + 1)),
        carousel->ColorRoller().progress);
}

}  // namespace
