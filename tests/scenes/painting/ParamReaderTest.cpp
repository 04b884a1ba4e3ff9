/*
 * Runs the painting scenes' parameter readers and the triangle field controller inside a small rig
 * and checks what they write to materials and transforms. A test sets up its objects, steps frames
 * of fixed length, then reads the results back, so the expected numbers follow from the pinned
 * hour, the frame count and the geometry. The reader tests render through materials and skip when
 * there is no GL context; the field tests need only colliders and transforms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include <fmt/format.h>

#include "PaintingRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/LocalClock.h"
#include "scenes/painting/ContoursParamReader.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/SpiralParamReader.h"
#include "scenes/painting/TriangleFieldSceneController.h"

using namespace ambient;
using namespace ambient::paintingtest;

namespace {

// Set takes milliseconds since midnight: 20:30 becomes (72000 + 1800) · 1000 = 73,800,000.
void PinLocalTime(Runtime& rt, int hour, int minute) {
    LocalClock::Of(rt).Set((hour * 3600.0 + minute * 60.0) * 1000.0);
}

// A contours reader that has already run one frame of 1/30 s. The clock is pinned before that
// frame, so the first values written belong to the requested hour, and the material is fetched
// after it.
struct Contours {
    PaintingRig rig;
    ContoursParamReader* reader = nullptr;
    Material* material = nullptr;
    Contours(int hour, int minute) {
        PinLocalTime(rig.rt, hour, minute);
        SceneObject* o = rig.rt.CreateObject("Contours");
        o->AddComponent<SpriteRenderer>()->SetSharedMaterial(PlainMaterial());
        reader = rig.Add<ContoursParamReader>(o);
        rig.rt.Frame(1.0 / 30);
        material = o->GetComponent<SpriteRenderer>()->GetMaterial();
    }
};

TEST(ContoursParamReaderTest, HueBlendingAndDriftFollowTheHour) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    struct Case {
        int hour, minute;
        float hue, blending, velocity;
    };
    // The expected velocity falls from 200 at 6:00 to 70 at noon, then climbs back to 200 at
    // 22:30, 10.5 hours later. At 20:30 that is 70 + 130 · 8.5 / 10.5, about 175.2.
    const Case cases[] = {
        {10, 0, -9, 0, 200 - 130 * 4.0f / 6},
        {18, 0, -4.5f, 0.4f, 70 + 130 * 6.0f / 10.5f},
        {2, 0, 0, 1, 200},
        {6, 0, 0, 0.5f, 200},
        {12, 0, -18, 0, 70},
        {20, 30, 0, 0.9f, 70 + 130 * 8.5f / 10.5f},
        {22, 45, 0, 1, 200},
    };
    for (const Case& c : cases) {
        Contours s(c.hour, c.minute);
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        EXPECT_NEAR(s.material->GetFloat("_Hue"), c.hue, 1e-5);
        EXPECT_NEAR(s.material->GetFloat("_Blending"), c.blending, 1e-5);
        EXPECT_NEAR(s.reader->Velocity(), c.velocity, 1e-3);
        // Velocity divides the frame time, so a larger value drifts more slowly: one frame moves
        // the offset by about 0.00048 at 70, but 0.00017 at 200.
        EXPECT_NEAR(s.material->GetFloat("_Offset"), (1.0 / 30) / c.velocity, 1e-7);
    }
    EXPECT_NEAR(200 - 130 * 4.0f / 6, 113.3f, 0.05f);
    EXPECT_NEAR(70 + 130 * 6.0f / 10.5f, 144.3f, 0.05f);
}

// A float offset stops growing once its per-frame step is below half its spacing (about three
// days at noon speed); the reader keeps it in double and the shader sees it modulo its period.
TEST(ContoursParamReaderTest, StillDriftsFrameByFrameAfterASimulatedWeek) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    Contours s(12, 0);
    constexpr double FRAME = 1.0 / 30;
    // A week of frames at noon speed, accumulated as the reader would.
    double week = 0;
    for (int i = 0; i < 7 * 86400 * 30; ++i) week += FRAME / 70;
    // The doubled braces are fmt's escape for literal ones. The default format of a double
    // round-trips, so the reader starts from exactly the accumulated total.
    FromJsonOverwrite(fmt::format(R"({{"cumulativeOffset": {}}})", week), *s.reader);
    s.rig.rt.GetClock().Skip(7 * 86400.0);
    float previous = s.material->GetFloat("_Offset");
    s.rig.rt.Frame(FRAME);
    for (int i = 0; i < 60; ++i) {
        s.rig.rt.Frame(FRAME);
        const float now = s.material->GetFloat("_Offset");
        EXPECT_GE(now, 0.0f);
        EXPECT_LT(now, 1.0f);
        // Undoes the wrap at the period of 1: going from 0.9998 to 0.0003 gives −0.9995, and
        // adding 1 gives the true step of 0.0005.
        const float step = now - previous < 0 ? now - previous + 1 : now - previous;
        // The first difference is no single step: `previous` still dates from before the total was
        // overwritten, and two frames have run since.
        if (i > 0) {
            EXPECT_NEAR(step, FRAME / 70, 1e-5) << "frame " << i;
        }
        previous = now;
    }
    EXPECT_GT(s.reader->CumulativeOffset(), week);
    // The total is near 8640, where floats lie 1/1024 (0.00098) apart. A step of 0.000476 is just
    // under half of that, so the sum rounds back to where it was.
    const float asFloat = static_cast<float>(week);
    EXPECT_EQ(asFloat + static_cast<float>(FRAME / 70), asFloat) << "the fault a float total would have";
}

TEST(SpiralParamReaderTest, WithoutAnEnvironmentOwnerWritesNothing) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    SceneObject* o = rig.rt.CreateObject("Spiral");
    o->AddComponent<SpriteRenderer>()->SetSharedMaterial(PlainMaterial());
    auto* spiral = rig.Add<SpiralParamReader>(o);
    // About 6.7 s, well past the 3 s after which the next test expects values, so the delay alone
    // cannot explain the missing writes.
    rig.Frames(200, 1.0 / 30);
    EXPECT_FALSE(o->GetComponent<SpriteRenderer>()->SharedMaterial()->HasProperty("_hueVal"));
    EXPECT_FALSE(o->GetComponent<SpriteRenderer>()->HasOwnMaterial());
    EXPECT_EQ(spiral->SmoothTimeValue(), 0.0f);
}

TEST(SpiralParamReaderTest, FollowsTheEnvironmentOwnerAndTheHourAfterThreeSeconds) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    PaintingRig rig;
    PinLocalTime(rig.rt, 18, 0);
    auto* owner = rig.rt.CreateObject("DataObject")->AddComponent<DataObject>();
    FromJsonOverwrite(R"({"weatherIcon": "DAY_SNOW", "discreteSmoothingAlpha": 1})", *owner);
    SceneObject* o = rig.rt.CreateObject("Spiral");
    o->AddComponent<SpriteRenderer>()->SetSharedMaterial(PlainMaterial());
    auto* spiral = rig.Add<SpiralParamReader>(o, R"({"discreteSmoothingAlpha": 1})");
    // 89 frames end at 2.97 s and the next three reach 3.07 s. Keeping clear of frame 90 on both
    // sides avoids depending on how the summed frame times round at exactly 3 s.
    rig.Frames(89, 1.0 / 30);
    EXPECT_EQ(spiral->SmoothHueValue(), 0.0f) << "nothing before 3 s";
    rig.Frames(3, 1.0 / 30);
    Material* material = o->GetComponent<SpriteRenderer>()->GetMaterial();
    // DAY_SNOW: cold 1, day 0.9; 18:00 is three quarters of the way from noon to midnight.
    EXPECT_NEAR(material->GetFloat("_hueVal"), 0.2f * (1 - 0.9f), 1e-5);
    // At 18:00, 6 of the 12 hours from noon to midnight have passed, which matches 0.5.
    EXPECT_NEAR(material->GetFloat("_dayTime"), 0.5f, 1e-5);
}

// A triangle field with one collider per entry of `at`, in the same order in `pieces`. The point
// and the pieces exist before the controller, which is given the point by name. `more` is pasted
// in before the closing brace of the JSON, so it must be empty or begin with a comma.
struct Field {
    PaintingRig rig;
    SceneObject* point = nullptr;
    std::vector<SceneObject*> pieces;
    TriangleFieldSceneController* controller = nullptr;
    Field(const std::vector<Vector3>& at, const Vector3& pointAt, const std::string& more = "") {
        point = rig.rt.CreateObject("Point");
        point->GetTransform().SetPosition(pointAt);
        for (const Vector3& p : at) {
            SceneObject* o = rig.rt.CreateObject("Piece");
            o->GetTransform().SetPosition(p);
            o->AddComponent<BoxCollider>();
            pieces.push_back(o);
        }
        controller = rig.Add<TriangleFieldSceneController>(
            rig.rt.CreateObject("Field"),
            R"({"AffectingPoint": "Point", "SphereCastRadius": 4, "MaxTiltAngle": 60, "MaxHeight": 2)" +
                more + "}");
    }
};

TEST(TriangleFieldSceneControllerTest, PiecesNearThePointTiltAwayAndRiseFromTheirFirstSeenHeight) {
    // One piece 2 units beside the point (t = 0.5), one straight below it (no axis), one outside.
    Field f({{2, 0, 0}, {0, -1, 0}, {20, 0, 0}}, {0, 0, 0});
    f.rig.Frames(3, 0.02);
    Transform& side = f.pieces[0]->GetTransform();
    // Rising takes the piece away from the point, so it settles where its height is MaxHeight·(1 − t)
    // above the recorded one at its current distance; it does not climb a further step each frame.
    f.rig.Frames(20, 0.02);
    // The distance is measured after settling because height and distance depend on each other.
    // With x still at 2, h = 2 · (1 − √(4 + h²) / 4) gives h ≈ 0.90, d ≈ 2.19 and a tilt of about
    // 27°.
    const float d = Vector3::Distance(side.Position(), Vector3(0, 0, 0));
    EXPECT_NEAR(side.Position().y, 2 * (1 - d / 4), 0.01f);
    EXPECT_GT(side.Position().y, 0.8f);
    float angle = 0;
    Vector3 axis;
    side.Rotation().ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60 * (1 - d / 4), 0.5f);
    // The line to the point runs along x and y, so the horizontal axis across it is z. Its sign
    // depends on the direction of the lean, hence the absolute value.
    EXPECT_NEAR(std::fabs(axis.z), 1.0f, 1e-4f)
        << "it leans about the horizontal axis across the line to the point";
    Transform& below = f.pieces[1]->GetTransform();
    EXPECT_EQ(below.Rotation(), Quaternion::Identity()) << "no axis to lean about";
    // The line from this piece to the point is vertical, so no horizontal axis is defined;
    // normalising a zero vector there could spread NaN into the transform.
    EXPECT_FALSE(std::isnan(below.Position().y));
    EXPECT_EQ(f.pieces[2]->GetTransform().Position(), Vector3(20, 0, 0));
    EXPECT_EQ(f.pieces[2]->GetTransform().Rotation(), Quaternion::Identity());
    Vector3 recorded;
    // The record must keep the height from before the lift. Were it refreshed each frame, the
    // piece would climb without end.
    ASSERT_TRUE(f.controller->InitialPosition(f.pieces[0]->GetComponent<Collider>(), recorded));
    EXPECT_EQ(recorded, Vector3(2, 0, 0));
}

TEST(TriangleFieldSceneControllerTest, APieceFirstReachedLaterRisesFromItsOwnHeight) {
    // The second piece starts far away and low; the point then moves over it. Matching by hit
    // index would lift it from the first piece's height.
    Field f({{1, 3, 0}, {10, -5, 0}}, {0, 3, 0});
    f.rig.Frames(2, 0.02);
    // This leaves the first piece more than 9 units away, so the second becomes the only one in
    // reach and would take over the first one's hit index. It starts 1 unit below the point.
    f.point->GetTransform().SetPosition({10, -4, 0});
    f.rig.Frames(30, 0.02);
    Vector3 recorded;
    ASSERT_TRUE(f.controller->InitialPosition(f.pieces[1]->GetComponent<Collider>(), recorded));
    EXPECT_EQ(recorded, Vector3(10, -5, 0));
    // Settled where h = 2·(1 − |h − 1| / 4) above its own height: h = 5/3.
    EXPECT_NEAR(f.pieces[1]->GetTransform().Position().y, -5 + 5.0f / 3, 0.02f);
}

// A billion hits a frame (a typing error in a package) would allocate gigabytes and scan them.
TEST(TriangleFieldSceneControllerTest, HitsBeyondAnyFieldAreCutWithAWarning) {
    // A billion still fits in a 32-bit int, so the value gets through as a number and the
    // controller's own limit has to catch it.
    Field f({{2, 0, 0}}, {0, 0, 0}, R"(, "MaxColliders": 1000000000)");
    f.rig.Frames(3, 0.02);
    EXPECT_EQ(f.controller->TiltAngles().size(), size_t(TriangleFieldSceneController::MAX_COLLIDERS));
    // One warning after three frames: the cut is reported once, not every frame.
    EXPECT_EQ(f.rig.log.Count("MaxColliders 1000000000 is more than 65536"), 1u);
    EXPECT_GT(f.pieces[0]->GetTransform().Position().y, 0.0f) << "the field still works";
}

TEST(TriangleFieldSceneControllerTest, WithNoPieceInsideTheSphereChangesNothing) {
    // Both pieces are 9 units from the point against a radius of 4, one to the side and one above,
    // so height counts toward the reach too.
    Field f({{9, 0, 0}, {0, 9, 0}}, {0, 0, 0});
    f.rig.Frames(5, 0.02);
    for (SceneObject* p : f.pieces) EXPECT_EQ(p->GetTransform().Rotation(), Quaternion::Identity());
    EXPECT_EQ(f.pieces[0]->GetTransform().Position(), Vector3(9, 0, 0));
    for (float h : f.controller->HeightOffsets()) EXPECT_EQ(h, 0.0f);
}

}  // namespace
