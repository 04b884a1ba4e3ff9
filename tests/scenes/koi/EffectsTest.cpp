#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "KoiFixtures.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/koi/FadeIn.h"
#include "scenes/koi/GodRaysController.h"
#include "scenes/koi/GodRaysTimeOfDay.h"
#include "scenes/koi/PositionPerlinNoise.h"
#include "scenes/koi/RipplePostProcessEffect.h"
#include "scenes/koi/Rotate.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

// The pond's camera: 17.78 × 10 world units with the origin at the lower left.
void MakeCamera(KoiRig& rig) {
    SceneObject* o = rig.Make("Main Camera");
    o->GetTransform().SetPosition(Vector3(8.8889f, 5.0f, -10.0f));
    rig.Add<Camera>(o);
}

RipplePostProcessEffect* MakeRipples(KoiRig& rig, int slots) {
    SceneObject* o = rig.Make("Ripples");
    auto* pass = rig.Add<FullScreenPass>(o);
    auto material = FloatMaterial({"_RippleInDuration", "_RippleOutDuration"});
    material->SetFloat("_RippleInDuration", 0.5f);
    material->SetFloat("_RippleOutDuration", 0.5f);
    pass->SetMaterial(material);
    auto* ripples = rig.Add<RipplePostProcessEffect>(
        o, R"({"_renderer": {"object": "Ripples", "component": "FullScreenPass"}})");
    rig.Edit(*ripples, fmt::format(R"({{"_maxRipples": {}}})", slots));
    rig.rt.Frame(0.02f);
    return ripples;
}

}  // namespace

// A TV left on for a month: ripples start and grow frame by frame as on the first day. The slots'
// start times and the material's clock count from an origin that moves on, so they stay small; a
// ripple alive while the origin moves keeps growing without a jump.
TEST(RipplePostProcessEffectTest, AfterThirtyDaysRipplesStillGrowByOneFrameEachFrame) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    KoiRig rig;
    MakeCamera(rig);
    RipplePostProcessEffect* ripples = MakeRipples(rig, 2);
    Material* material = rig.rt.Find("Ripples")->GetComponent<FullScreenPass>()->GetMaterial().get();
    ASSERT_NE(material, nullptr);
    constexpr float FRAME = 1.0f / 30.0f;
    // A frame is capped at 1e6 s; skipping moves the clock a whole month on without one.
    rig.rt.GetClock().Skip(30.0 * 86400.0);
    rig.rt.Frame(FRAME);
    ASSERT_GT(rig.rt.GetClock().Now(), 30.0 * 86400.0);
    // Bring the clock to just before the origin's next move.
    const double since = rig.rt.GetClock().Now() - ripples->TimeOrigin();
    rig.rt.Frame(RipplePostProcessEffect::REBASE_SECONDS - 0.3 - since);
    const double origin = ripples->TimeOrigin();
    ASSERT_TRUE(ripples->CanSpawnRipple());
    ripples->SpawnRipple(Vector2(8.8889f, 5.0f), 0.3f);
    float age = material->GetFloat("_RippleTime") - ripples->Ripples()[0].z;
    EXPECT_NEAR(age, 0.0f, 1e-4f);
    for (int i = 0; i < 20; ++i) {
        rig.rt.Frame(FRAME);
        const float next = material->GetFloat("_RippleTime") - ripples->Ripples()[0].z;
        EXPECT_NEAR(next - age, FRAME, 1e-4f) << "frame " << i;
        EXPECT_LT(material->GetFloat("_RippleTime"), 2 * RipplePostProcessEffect::REBASE_SECONDS);
        age = next;
    }
    EXPECT_GT(ripples->TimeOrigin(), origin) << "the origin never moved on";
    // The ripple still lives, so the next one takes the other slot.
    const float living = ripples->Ripples()[0].z;
    ripples->SpawnRipple(Vector2(2.0f, 2.0f), 0.3f);
    EXPECT_EQ(ripples->Ripples()[0].z, living);
    EXPECT_NEAR(ripples->Ripples()[1].z, material->GetFloat("_RippleTime"), 1e-4f);
}

TEST(RipplePostProcessEffectTest, AFullPoolDropsWithAWarningAndTheLowestFreedSlotIsReusedFirst) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    KoiRig rig;
    MakeCamera(rig);
    RipplePostProcessEffect* ripples = MakeRipples(rig, 2);
    EXPECT_EQ(ripples->RippleDuration(), 1.0f);
    ASSERT_EQ(ripples->Ripples().size(), 2u);
    EXPECT_TRUE(ripples->CanSpawnRipple());
    ripples->SpawnRipple(Vector2(8.8889f, 5.0f), 0.3f);
    rig.Frames(10, 0.02f);
    ripples->SpawnRipple(Vector2(2.0f, 2.0f), 0.4f);
    EXPECT_FALSE(ripples->CanSpawnRipple());
    ripples->SpawnRipple(Vector2(3.0f, 3.0f), 0.5f);
    EXPECT_EQ(rig.log.Count("Cannot spawn additional ripple. Max ripples reached."), 1u);
    EXPECT_NEAR(ripples->Ripples()[0].x, 0.5f, 1e-4f);
    EXPECT_NEAR(ripples->Ripples()[0].y, 0.5f, 1e-4f);
    EXPECT_EQ(ripples->Ripples()[0].w, 0.3f);

    rig.Frames(45, 0.02f);  // the first has lived its second, the second has not
    ASSERT_TRUE(ripples->CanSpawnRipple());
    ripples->SpawnRipple(Vector2(-8.8889f, 15.0f), 0.2f);  // outside the view: stored anyway
    EXPECT_EQ(ripples->Ripples()[0].w, 0.2f);
    EXPECT_NEAR(ripples->Ripples()[0].x, -0.5f, 1e-4f);
    EXPECT_NEAR(ripples->Ripples()[0].y, 1.5f, 1e-4f);
    EXPECT_EQ(ripples->Ripples()[1].w, 0.4f);
    MakeRipples(rig, 1);  // a second effect does not disturb the first's material
    ripples->SpawnRipple(Vector2(1, 1), 0.1f);
    EXPECT_EQ(rig.log.Count("Cannot spawn additional ripple. Max ripples reached."), 2u);
}

// A pool of a billion slots (a typing error in a package) would allocate and scan gigabytes.
// The pass is kept to a square round each live ring; rings near each other share one square where
// that square is no larger than theirs together, and far or corner-touching ones keep their own.
TEST(RipplePostProcessEffectTest, OverlappingRingsShareOneSquareWhereThatCostsNoMore) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    const struct Case {
        const char* name;
        Vector2 a, b;
        size_t squares;
    } cases[] = {
        {"same place", {8.0f, 5.0f}, {8.0f, 5.0f}, 1},
        {"close", {8.0f, 5.0f}, {8.2f, 5.1f}, 1},
        {"far apart", {3.0f, 3.0f}, {14.0f, 7.0f}, 2},
        {"corners touching", {8.0f, 5.0f}, {10.8f, 7.8f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoiRig rig;
        MakeCamera(rig);
        RipplePostProcessEffect* ripples = MakeRipples(rig, 4);
        ripples->SpawnRipple(c.a, 0.3f);
        ripples->SpawnRipple(c.b, 0.3f);
        rig.rt.Frame(0.3f);
        ASSERT_EQ(ripples->Regions().size(), c.squares);
        // Whatever the merging, every ring's own square lies inside the squares the pass covers.
        for (const Vector4& r : ripples->Ripples()) {
            if (r.z < 0) continue;
            bool covered = false;
            for (const Rect& square : ripples->Regions()) covered |= square.Contains(Vector2(r.x, r.y));
            EXPECT_TRUE(covered);
        }
    }
}

TEST(RipplePostProcessEffectTest, APoolBeyondAnyShaderIsCutWithAWarning) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    KoiRig rig;
    MakeCamera(rig);
    RipplePostProcessEffect* ripples = MakeRipples(rig, 1000000000);
    EXPECT_EQ(ripples->Ripples().size(), size_t(RipplePostProcessEffect::MAX_RIPPLE_SLOTS));
    EXPECT_EQ(rig.log.Count("_maxRipples 1000000000 is more than 1024"), 1u);
    EXPECT_TRUE(ripples->CanSpawnRipple());
}

TEST(RipplePostProcessEffectTest, NothingSpawnsWhileDisabled) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    KoiRig rig;
    MakeCamera(rig);
    RipplePostProcessEffect* ripples = MakeRipples(rig, 1);
    ripples->SetEnabled(false);
    ripples->SpawnRipple(Vector2(1, 1), 0.3f);
    EXPECT_EQ(ripples->Ripples()[0].z, -10.0f);
}

TEST(GodRaysTest, TimeOfDaySetsColourStrengthShimmerAndAClampedAngle) {
    struct Case {
        float time, angle;
    };
    const Case cases[] = {{-0.5f, -180}, {0.0f, -180}, {0.25f, -90}, {0.5f, 0}, {1.0f, 180}, {1.7f, 180}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GodRaysTimeOfDay::AngleForTimeOfDay(c.time), c.angle) << c.time;

    if (!Graphics()) GTEST_SKIP() << "no GL context";
    KoiRig rig;
    SceneObject* o = rig.Make("Rays");
    auto* mesh = rig.Add<MeshRenderer>(o);
    mesh->SetSharedMaterial(FloatMaterial({"_Rate", "_OffsetScale"}));
    SceneObject* shape = rig.Make("Shape");
    auto* shapeMesh = rig.Add<MeshRenderer>(shape);
    shapeMesh->SetSharedMaterial(FloatMaterial({"_Rate", "_OffsetScale"}));
    rig.Add<GodRaysController>(o, R"({"_lightRenderer": {"object": "Rays", "component": "MeshRenderer"},
        "_shapeRenderer": {"object": "Shape", "component": "MeshRenderer"}, "_phaseScale": 3})");
    rig.Add<GodRaysTimeOfDay>(o,
                              R"({"_godRaysController": {"object": "Rays", "component": "GodRaysController"},
        "_timeOfDay": 0.25, "_intensityCurve": [{"time": 0, "value": 0.5}], "_shimmerRateCurve": [{"time": 0, "value": 2}],
        "_colorGradient": {"colorKeys": [{"color": {"r": 1, "g": 0.5, "b": 0.25}, "time": 0}], "alphaKeys": [{"alpha": 0.8, "time": 0}]}})");
    rig.rt.Frame(0.02f);
    auto* rays = o->GetComponent<GodRaysController>();
    const Material* m = rays->LightMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, mesh->SharedMaterial().get());  // its own copy
    EXPECT_NEAR(m->GetColor("_Color").a, 0.8f * 0.5f, 1e-6f);
    EXPECT_NEAR(m->GetColor("_Color").g, 0.5f, 1e-6f);
    EXPECT_EQ(m->GetFloat("_Rate"), 2.0f);
    EXPECT_EQ(m->GetFloat("_OffsetScale"), 3.0f);
    EXPECT_NEAR(rays->LightAngle(), 270.0f, 1e-3f);  // −90, read back in [0, 360)
    // The shafts' shape is drawn by another material, which shimmers at the same rate and phase.
    EXPECT_EQ(shapeMesh->GetMaterial()->GetFloat("_Rate"), 2.0f);
    EXPECT_EQ(shapeMesh->GetMaterial()->GetFloat("_OffsetScale"), 3.0f);
}

TEST(FloatingMotionTest, NoiseStaysWithinItsAmountAndRotateSpinsAtItsSpeed) {
    KoiRig rig;
    SceneObject* leaf = rig.Make("Leaf");
    leaf->GetTransform().SetPosition(Vector3(4, 3, 0.2f));
    rig.Add<PositionPerlinNoise>(
        leaf, R"({"_positionNoiseAmount": 0.6, "_rotationNoiseAmount": 20, "_noiseSpeed": 0.7})");
    SceneObject* pad = rig.Make("Pad");
    rig.Add<Rotate>(pad, R"({"_rotateSpeed": 10})");
    float moved = 0;
    for (int i = 0; i < 600; ++i) {
        rig.rt.Frame(0.05f);
        const Vector3 p = leaf->GetTransform().Position();
        EXPECT_LE(std::fabs(p.x - 4), 0.3f);
        EXPECT_LE(std::fabs(p.y - 3), 0.3f);
        EXPECT_EQ(p.z, 0.2f);
        const float a = Mathf::DeltaAngle(0, leaf->GetTransform().EulerAngles().z);
        EXPECT_LE(std::fabs(a), 10.0f + 1e-3f);
        moved = std::max(moved, std::fabs(p.x - 4));
    }
    EXPECT_GT(moved, 0.01f);
    EXPECT_NEAR(pad->GetTransform().EulerAngles().z, std::fmod(600 * 0.05f * 10, 360.0f), 0.05f);
}

TEST(FadeInTest, SpritesStartTransparentAndEndAtTheirAuthoredAlpha) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    KoiRig rig;
    SceneObject* group = rig.Make("Lilies");
    auto* a = rig.Add<SpriteRenderer>(rig.Make("A", group));
    auto* b = rig.Add<SpriteRenderer>(rig.Make("B", group));
    a->SetColor(Color(1, 0.5f, 0.5f, 0.8f));
    b->SetColor(Color(0.2f, 1, 0.2f, 0.4f));
    rig.Add<FadeIn>(group, R"({"_fadeDuration": 1, "_minDelay": 0.5, "_maxDelay": 0.5})");
    rig.Edit(*group->GetComponent<FadeIn>(), "{}");  // an edit with no renderers listed finds the children
    rig.rt.Frame(0.02f);
    EXPECT_EQ(a->GetColor().a, 0.0f);
    EXPECT_EQ(a->GetColor().g, 0.5f);
    rig.Frames(40, 0.02f);
    EXPECT_GT(a->GetColor().a, 0.0f);
    EXPECT_LT(a->GetColor().a, 0.8f);
    rig.Frames(60, 0.02f);
    EXPECT_EQ(a->GetColor().a, 0.8f);
    EXPECT_EQ(b->GetColor().a, 0.4f);
    EXPECT_EQ(b->GetColor().r, 0.2f);
}

TEST(FadeInTest, NoDurationShowsTheAuthoredAlphaAfterTheDelay) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    for (float duration : {0.0f, -1.0f}) {
        KoiRig rig;
        SceneObject* group = rig.Make("Lilies");
        auto* a = rig.Add<SpriteRenderer>(rig.Make("A", group));
        a->SetColor(Color(1, 0.5f, 0.5f, 0.8f));
        rig.Add<FadeIn>(group, R"({"_minDelay": 0.1, "_maxDelay": 0.1, "_fadeDuration": )" +
                                   std::to_string(duration) + "}");
        rig.Edit(*group->GetComponent<FadeIn>(), "{}");
        rig.rt.Frame(0.02f);
        EXPECT_EQ(a->GetColor().a, 0.0f) << duration;
        rig.Frames(10, 0.02f);
        EXPECT_EQ(a->GetColor().a, 0.8f) << duration;
    }
}
