/*
 * Drives the fish animator and the whisker animator through hand-timed frames and checks bone
 * angles, tail flicks, material values, line colours and rope points. The fixture builds a small
 * koi whose heading and speed the tests set directly; the next frame turns that heading change
 * into a turn rate, a pose and perhaps a flick. Its constructor runs a zero-length frame, so each
 * test starts with the components running but no time spent. Checks on the fish's material need a
 * GL context and are skipped without one, while the bone, flick and rope checks run anywhere.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KoiFixtures.h"
#include "engine/core/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/koi/FishAnimator.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/WhiskerAnimator.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

// A koi with a head and a tail bone, an unregistered movement the test steers by hand, and a material
// that reads the dive and fade parameters.
struct Koi {
    // Held by reference, so the rig has to be declared before the koi and outlive it.
    KoiRig& rig;
    SceneObject* root;
    SceneObject* head;
    SceneObject* tail;
    FishMovement* movement;
    FishAnimator* animator = nullptr;
    // Stays null without a GL context, and tests that read the material skip on that.
    SpriteRenderer* body = nullptr;
    // The position each flick event reported, paired by index with where the tail tip stood when
    // the handler ran.
    std::vector<Vector2> flicks;
    std::vector<Vector2> tipAtFlick;

    // `extra` is applied before the first frame, so a test's own settings are in place before the
    // animator runs.
    explicit Koi(KoiRig& r, const char* extra = "{}") : rig(r) {
        root = rig.Make("Koi");
        head = rig.Make("Head", root);
        tail = rig.Make("Tail", head);
        tail->GetTransform().SetLocalPosition(Vector3(0.6f, 0.0f, 0.0f));
        rig.Make("TailTip", tail)->GetTransform().SetLocalPosition(Vector3(0.4f, 0.0f, 0.0f));
        // Added before the animator, whose settings refer to it by object and component name.
        movement = rig.Add<FishMovement>(root);
        if (Graphics()) {
            body = rig.Add<SpriteRenderer>(root);
            body->SetSharedMaterial(FloatMaterial({"_Depth", "_GradientSkew", "_Fade"}));
        }
        animator = rig.Add<FishAnimator>(root, R"({
            "_fishMovement": {"object": "Koi", "component": "FishMovement"},
            "_bones": ["Head", "Tail"], "_minSpeed": 0, "_maxSpeed": 2,
            "_tailRipplePosition": "TailTip",
            "_tailFlickTurnThreshold": 180, "_tailFlickForwardThreshold": 10, "_turnThresholdDuration": 0.5,
            "_velocityThreshold": 0.2, "_depthThreshold": 0.5, "_tiltAmount": 0.8,
            "_tiltAnimationCurve": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1, "value": 0}]})");
        // The sprite reference is set in a separate edit because the component exists only with
        // graphics.
        if (body)
            rig.Edit(*animator, R"({"_spriteRenderer": {"object": "Koi", "component": "SpriteRenderer"}})");
        rig.Edit(*animator, extra);
        // The handler captures `this`, so the koi must not be copied or moved while the rig can
        // still run frames.
        animator->OnTailFlick.Add([this](Vector2 p) {
            flicks.push_back(p);
            const Vector3 tip = rig.rt.Find("TailTip")->GetTransform().Position();
            tipAtFlick.emplace_back(tip.x, tip.y);
        });
        rig.rt.Frame(0.0f);
    }
    // Heading and speed are set apart: at speed 0 the velocity is zero, yet the fish still gets a
    // new heading to turn to.
    void Look(Vector2 look, float speed) {
        movement->SetLookForward(look.Normalized());
        movement->SetVelocity(look.Normalized() * speed);
    }
    float WorldAngle(SceneObject* o) const { return o->GetTransform().EulerAngles().z; }
};

// Signed shortest way from a to b in degrees, so that 359.9 and 0 compare as close instead of a
// full turn apart.
float Angle(float a, float b) {
    return Mathf::DeltaAngle(a, b);
}

}  // namespace

// The bones must match exactly, not nearly: with no time passed neither the new heading nor the
// arming from the frame before may show.
TEST(FishAnimatorTest, APausedFrameChangesNothingAndRaisesNoFlick) {
    KoiRig rig;
    Koi koi(rig);
    koi.Look(Vector2(0, -1), 2);
    rig.rt.Frame(0.1f);
    koi.Look(Vector2(1, 0), 2);  // a sharp turn, then a frame without time
    const Quaternion head = koi.head->GetTransform().LocalRotation(),
                     tail = koi.tail->GetTransform().LocalRotation();
    rig.rt.Frame(0.0f);
    EXPECT_EQ(koi.head->GetTransform().LocalRotation(), head);
    EXPECT_EQ(koi.tail->GetTransform().LocalRotation(), tail);
    EXPECT_TRUE(koi.flicks.empty());
}

// A turn above 180 degrees per second arms the flick, and it fires once the turn rate is below 10.
// Turning 90 degrees in 0.1 s gives 900; keeping the same heading for the next frame gives 0.
TEST(FishAnimatorTest, ASharpTurnArmsOneFlickAtTheTailOnTheFirstStraightFrame) {
    KoiRig rig;
    Koi koi(rig);
    koi.Look(Vector2(0, -1), 2);
    rig.rt.Frame(0.1f);
    EXPECT_TRUE(koi.flicks.empty());
    koi.Look(Vector2(1, 0), 2);  // 900 degrees per second: armed, but not straight
    rig.rt.Frame(0.1f);
    EXPECT_TRUE(koi.flicks.empty());
    rig.rt.Frame(0.1f);  // straight, fast and shallow
    ASSERT_EQ(koi.flicks.size(), 1u);
    EXPECT_EQ(koi.flicks[0], koi.tipAtFlick[0]);
    // Rules out both vectors agreeing merely because neither held a real position.
    EXPECT_NE(koi.flicks[0], Vector2(0, 0));
    rig.Frames(3, 0.1f);
    EXPECT_EQ(koi.flicks.size(), 1u);  // one flick per arming

    koi.Look(Vector2(0, 1), 2);
    rig.rt.Frame(0.1f);
    rig.rt.Frame(0.1f);
    EXPECT_EQ(koi.flicks.size(), 2u);
}

// Each case arms a flick with the same sharp turn and breaks one condition for firing it. A speed
// of 0.3 is above the 0.2 threshold as it stands, so that case relies on the threshold applying to
// the share of the 0 to 2 speed range, here 0.15.
TEST(FishAnimatorTest, NoFlickWhenTheArmingRunsOutSlowOrDeep) {
    struct Case {
        const char* what;
        float speed;
        float depth;
        float waitAfterTurn;
    };
    const Case cases[] = {
        {"expired", 2.0f, 0.0f, 0.6f},
        {"too slow", 0.3f, 0.0f, 0.0f},
        {"too deep", 2.0f, 0.8f, 0.0f},
    };
    for (const Case& c : cases) {
        // A fresh rig per case, so no arming or depth carries over.
        KoiRig rig;
        Koi koi(rig);
        if (c.depth > 0) koi.animator->ChangeDepth(c.depth, 0.0f);
        koi.Look(Vector2(0, -1), c.speed);
        rig.rt.Frame(0.1f);
        koi.Look(Vector2(1, 0), c.speed);
        rig.rt.Frame(0.1f);
        // Neither sharp nor straight while the arming runs out: 50 degrees per second.
        for (float t = 0; t < c.waitAfterTurn; t += 0.1f) {
            // Turning 5 degrees in each 0.1 s frame stays between the thresholds of 10 and 180, so
            // the wait neither fires the flick nor arms it again, and the 0.5 s window runs out.
            const Vector2 look = koi.movement->LookForward();
            const float r = 5.0f * Mathf::Deg2Rad;
            koi.Look(Vector2(look.x * std::cos(r) - look.y * std::sin(r),
                             look.x * std::sin(r) + look.y * std::cos(r)),
                     c.speed);
            rig.rt.Frame(0.1f);
        }
        // The straight frame on which a flick still armed, fast and shallow would fire.
        rig.rt.Frame(0.1f);
        EXPECT_TRUE(koi.flicks.empty()) << c.what;
    }
}

TEST(FishAnimatorTest, TwoBonesTheTailRelaxesAtTheTailRateAndTheHeadCarriesHeadingAndWiggle) {
    KoiRig rig;
    Koi koi(rig, R"({"_oscillationAmplitudeMin": 8, "_oscillationSpeedMin": 1, "_boneRotateSpeedMin": 3,
                    "_minFishiness": 0.5})");
    // The head still stands at 0 here, so 30 is the tail's world angle too. It relaxes to 25.5
    // while the head turns to about 94.7, which means the tail's local angle has to swing back to
    // make up for its parent.
    koi.tail->GetTransform().SetLocalEulerAngles(Vector3(0, 0, 30));
    koi.Look(Vector2(0, -1), 0);  // activity 0
    rig.rt.Frame(0.1f);
    // The tail keeps its world angle while the head turns, after relaxing 3 × (1 − 0.5) × 0.1 of the way.
    EXPECT_NEAR(Angle(koi.WorldAngle(koi.tail), 30.0f * (1 - 0.15f)), 0.0f, 1e-3f);
    // Heading from (−1, 0) to (0, −1) is +90; the wiggle is 8 × sin(2π × 0.1).
    EXPECT_NEAR(
        Angle(koi.head->GetTransform().LocalEulerAngles().z, 90.0f + 8.0f * std::sin(2 * Mathf::PI * 0.1f)),
        0.0f, 1e-3f);
}

// The values are checked before any frame runs, since the change itself takes the first step; the
// frame afterwards is there to see the dive reported as over. The root's z follows the depth.
TEST(FishAnimatorTest, ADiveOfDurationZeroCompletesOnItsFirstFrame) {
    KoiRig rig;
    Koi koi(rig);
    if (!koi.body) GTEST_SKIP() << "no GL context";
    Material* m = koi.animator->FishMaterial();
    koi.animator->ChangeDepth(1.0f, 0.0f);
    EXPECT_EQ(m->GetFloat("_Depth"), 1.0f);
    EXPECT_EQ(koi.animator->Depth(), 1.0f);
    EXPECT_EQ(koi.root->GetTransform().Position().z, 1.0f);
    rig.rt.Frame(0.02f);
    EXPECT_FALSE(koi.animator->IsDiving());
    koi.animator->Fade(0.25f, 0.0f);
    EXPECT_EQ(m->GetFloat("_Fade"), 0.25f);
}

TEST(FishAnimatorTest, DivingDownTiltsOppositeToSurfacing) {
    KoiRig rig;
    Koi koi(rig);
    if (!koi.body) GTEST_SKIP() << "no GL context";
    Material* m = koi.animator->FishMaterial();
    // The first step uses the last frame's time, which was zero in the constructor, so five frames
    // of 0.1 s reach exactly half. The curve gives 1 there, times the tilt amount of 0.8, negative
    // on the way down.
    koi.animator->ChangeDepth(1.0f, 1.0f);
    rig.Frames(5, 0.1f);  // halfway: the tilt curve's peak
    const float down = m->GetFloat("_GradientSkew");
    EXPECT_NEAR(m->GetFloat("_Depth"), 0.5f, 1e-5f);
    rig.Frames(10, 0.1f);
    EXPECT_EQ(m->GetFloat("_Depth"), 1.0f);
    EXPECT_FALSE(koi.animator->IsDiving());
    koi.animator->ChangeDepth(0.0f, 1.0f);  // its first step runs at once, with the last frame's 0.1 s
    rig.Frames(4, 0.1f);
    const float up = m->GetFloat("_GradientSkew");
    EXPECT_NEAR(down, -0.8f, 1e-5f);
    EXPECT_NEAR(up, 0.8f, 1e-5f);
}

// `Depth()` reports the target at once, while the material shows the depth reached so far. After
// three frames that is 0.3, and the new dive's immediate 0.1 s step takes a tenth off it, leaving
// 0.27 rather than jumping to 0.9.
TEST(FishAnimatorTest, AnInterruptedDiveContinuesFromWhereItStands) {
    KoiRig rig;
    Koi koi(rig);
    if (!koi.body) GTEST_SKIP() << "no GL context";
    Material* m = koi.animator->FishMaterial();
    koi.animator->ChangeDepth(1.0f, 1.0f);
    rig.Frames(3, 0.1f);
    const float reached = m->GetFloat("_Depth");
    koi.animator->ChangeDepth(0.0f, 1.0f);  // stops the first dive; the next starts at `reached`
    EXPECT_NEAR(m->GetFloat("_Depth"), reached * 0.9f, 1e-5f);
    EXPECT_EQ(koi.animator->Depth(), 0.0f);
}

// Red is 1 minus the depth at that end of the line, as the colours run from white to black. Tilt
// over the largest tilt, clamped to ±1 and halved, is taken from the start's depth and added to
// the end's. In the last case the depths are 0.1 − 0.5, clamped to 0, and 0.6, giving 1.0 and 0.4.
TEST(WhiskerAnimatorTest, ColoursFollowDepthAndTiltAndFadeKeepsTheColour) {
    KoiRig rig;
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    SceneObject* o = rig.Make("Whisker");
    rig.Add<LineRenderer>(o);
    auto* w = rig.Add<WhiskerAnimator>(
        o, R"({"_whiskerRenderer": {"object": "Whisker", "component": "LineRenderer"},
        "_surfaceColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "_deepColor": {"r": 0, "g": 0, "b": 0, "a": 1}, "_maxTilt": 0.5})");
    rig.rt.Frame(0.0f);
    auto* line = o->GetComponent<LineRenderer>();
    struct Case {
        float depth, tilt, start, end;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f, 0.5f},
        {0.5f, 0.25f, 0.75f, 0.25f},  // half the largest tilt: a quarter either way
        {0.5f, -2.0f, 0.0f, 1.0f},    // beyond the largest tilt: half either way
        {0.1f, 0.5f, 1.0f, 0.4f},     // clamped at the surface
    };
    for (const Case& c : cases) {
        w->SetDepthAndTilt(c.depth, c.tilt);
        EXPECT_NEAR(line->StartColor().r, c.start, 1e-5f) << c.depth << " " << c.tilt;
        EXPECT_NEAR(line->EndColor().r, c.end, 1e-5f) << c.depth << " " << c.tilt;
    }
    w->SetFade(0.3f);
    EXPECT_EQ(line->StartColor().a, 0.3f);
    EXPECT_EQ(line->EndColor().a, 0.3f);
    // Still the red of the last case above: the fade touched alpha alone.
    EXPECT_NEAR(line->EndColor().r, 0.4f, 1e-5f);
}

// Four segments of a length-2 whisker rest at 0.5 each, and a tolerance of 0.1 allows a tenth
// either way, hence 0.45 to 0.55. There is one point more than segments, the first pinned to the
// object. No line renderer is added, so this runs without graphics.
TEST(WhiskerAnimatorTest, TheRopeTrailsTheHeadWithinItsLengthBand) {
    KoiRig rig;
    SceneObject* o = rig.Make("Whisker");
    auto* w = rig.Add<WhiskerAnimator>(o, R"({"_segments": 4, "_whiskerLength": 2, "_lengthTolerance": 0.1,
        "_whiskerTensionCurve": [{"time": 0, "value": 0.5}]})");
    rig.rt.Frame(0.0f);
    for (int i = 0; i < 20; ++i) {
        o->GetTransform().SetPosition(Vector3(0.3f * i, 0.1f * i, 0));
        rig.rt.Frame(0.05f);
    }
    const auto& p = w->Points();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0], o->GetTransform().Position());
    for (size_t i = 1; i < p.size(); ++i) {
        const float d = (p[i] - p[i - 1]).Magnitude();
        EXPECT_GE(d, 0.45f - 1e-4f);
        EXPECT_LE(d, 0.55f + 1e-4f);
    }
}

// A billion segments (a typing error in a package) hung every frame; the line is cut to the cap.
TEST(WhiskerAnimatorTest, ABillionSegmentsAreCutWithAWarning) {
    KoiRig rig;
    auto* w = rig.Add<WhiskerAnimator>(rig.Make("Whisker"), R"({"_segments": 1000000000})");
    rig.rt.Frame(0.05f);
    // A second frame shows that the warning is given once and not repeated per frame.
    rig.rt.Frame(0.05f);
    EXPECT_EQ(w->Points().size(), size_t(WhiskerAnimator::MAX_SEGMENTS) + 1);
    EXPECT_EQ(rig.log.Count("WhiskerAnimator: _segments 1000000000 is more than 1024; keeping 1024"), 1u);
}
