/*
 * Tests the pond's dragonflies from three sides: the controller that creates, pools and redirects
 * them, the two kinds of movement, and the animator that swaps sprites. Most tests set a target
 * through IDragonfly, run a fixed number of frames and then look at position, speed, sprite or the
 * fly and stop events. Setting the target to the dragonfly's own position is the way they make it
 * come to rest. Where random points matter, the tests check ranges, set the generator's seed or
 * rewind it.
 */
#include <gtest/gtest.h>

#include "KoiFixtures.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "radar/RadarDataAccessor.h"
#include "scenes/koi/DragonflyAnimator.h"
#include "scenes/koi/DragonflyController.h"
#include "scenes/koi/DragonflyErraticMovement.h"
#include "scenes/koi/DragonflyMovement.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

// Counts the fly and stop events of a dragonfly. The handlers capture this, so a counter must stay
// at its address for as long as the watched dragonfly can raise events.
struct Counter {
    int fly = 0, stop = 0;
    void Watch(IDragonfly& d) {
        d.OnFly().Add([this](IDragonfly*) { ++fly; });
        d.OnStop().Add([this](IDragonfly*) { ++stop; });
    }
};

// Builds a controller over a pond of 17.7778 × 10 units, with the spawn point two units outside
// its left edge. The dragonfly template is the last one created, so tests fetch it with
// resolver.templates.back(). The json argument is applied after the defaults and can override
// them.
DragonflyController* MakeController(KoiRig& rig, const char* json = "{}") {
    SceneObject* spawn = rig.Make("Spawn");
    spawn->GetTransform().SetPosition(Vector3(-2.0f, 5.0f, 0.0f));
    SceneObject* t = rig.Template("Dragonfly");
    rig.Add<DragonflyMovement>(t);
    auto* c = rig.Add<DragonflyController>(rig.Make("Dragonflies"), R"({"SpawnPoint": "Spawn",
        "_bounds": {"x": 0, "y": 0, "width": 17.7778, "height": 10}, "AvoidRadius": 2})");
    rig.Edit(*c, json);
    return c;
}

}  // namespace

TEST(DragonflyControllerTest, CreatesNamedCopiesAtTheSpawnPointAndPoolsReturnedOnes) {
    KoiRig rig;
    DragonflyController* c = MakeController(rig);
    const SceneObject& tmpl = *rig.resolver.templates.back();
    SceneObject* a = c->CreateDragonfly(tmpl);
    SceneObject* b = c->CreateDragonfly(tmpl);
    EXPECT_EQ(a->Name(), "Dragonfly 1");
    EXPECT_EQ(b->Name(), "Dragonfly 2");
    EXPECT_EQ(a->GetTransform().Position().x, -2.0f);
    EXPECT_EQ(a->GetTransform().Position().y, 5.0f);
    EXPECT_EQ(c->DragonflyCount(), 2);
    const Vector2 target = a->GetComponent<IDragonfly>()->Target();
    // Three units of padding on each side leave 3 to 14.7778 across and 3 to 7 up for random
    // targets.
    EXPECT_GE(target.x, 3.0f);
    EXPECT_LE(target.x, 17.7778f - 3.0f);
    EXPECT_GE(target.y, 3.0f);
    EXPECT_LE(target.y, 7.0f);

    c->ReturnDragonfly(a->GetComponent<IDragonfly>());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(c->PooledCount(), 1);
    // The pool is used before a new copy is made, so the count in the names does not move on.
    EXPECT_EQ(c->CreateDragonfly(tmpl), a);  // reused, keeps its name
    EXPECT_EQ(a->Name(), "Dragonfly 1");

    // Returned twice: the second return finds it missing and destroys it.
    Handle<SceneObject> bHandle(b);
    c->ReturnDragonfly(b->GetComponent<IDragonfly>());
    c->ReturnDragonfly(b->GetComponent<IDragonfly>());
    rig.rt.Frame(0.02f);
    // The handle can still be asked whether the object exists; the raw pointer b must not be used
    // after this point.
    EXPECT_FALSE(bHandle);
}

TEST(DragonflyControllerTest, ATimedReturnFliesHomeThenPools) {
    KoiRig rig;
    DragonflyController* c = MakeController(rig);
    SceneObject* a = c->CreateDragonfly(*rig.resolver.templates.back());
    rig.rt.Frame(0.02f);
    IDragonfly* d = a->GetComponent<IDragonfly>();
    c->ReturnDragonfly(d, 1.0f);
    // A dragonfly on its way home no longer counts, although its object stays active until the
    // time is up.
    EXPECT_EQ(c->DragonflyCount(), 0);
    EXPECT_EQ(d->Target(), Vector2(-2.0f, 5.0f));
    // 40 frames are 0.8 s of the one-second flight; the next 20 bring it to 1.2 s, when it must be
    // in the pool.
    rig.Frames(40, 0.02f);
    EXPECT_TRUE(a->ActiveSelf());
    rig.Frames(20, 0.02f);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(c->PooledCount(), 1);
}

TEST(DragonflyControllerTest, TargetsMoveAwayFromTheViewerButATieStays) {
    KoiRig rig;
    rig.Add<RadarDataAccessor>(rig.Make("Radar"));
    DragonflyController* c = MakeController(rig);
    const Vector2 viewer =
        RadarDataAccessor::Instance.Get()->GetTrackingPoint(TrackingPoint::TemporalSpacialSmooth);
    SceneObject* near = c->CreateDragonfly(*rig.resolver.templates.back());
    SceneObject* tie = c->CreateDragonfly(*rig.resolver.templates.back());
    // 1.9 is inside the avoid radius of 2, so this target must be replaced by one at least 2 away.
    // The other dragonfly's target lies at exactly 2 and is kept, because only a smaller distance
    // counts as too close.
    near->GetComponent<IDragonfly>()->SetTarget(viewer + Vector2(1.9f, 0.0f));
    tie->GetComponent<IDragonfly>()->SetTarget(viewer + Vector2(0.0f, 2.0f));
    rig.rt.Frame(0.02f);
    ASSERT_TRUE(c->AvoidPoint.has_value());
    EXPECT_EQ(*c->AvoidPoint, viewer);
    EXPECT_EQ(tie->GetComponent<IDragonfly>()->Target(), viewer + Vector2(0.0f, 2.0f));
    EXPECT_GE(Vector2::Distance(near->GetComponent<IDragonfly>()->Target(), viewer), 2.0f);
}

TEST(DragonflyControllerTest, HoldingThePrimaryButtonAvoidsThePointerInsteadOfTheViewer) {
    KoiRig rig;
    rig.Add<RadarDataAccessor>(rig.Make("Radar"));
    DragonflyController* c = MakeController(rig);
    const Vector2 viewer =
        RadarDataAccessor::Instance.Get()->GetTrackingPoint(TrackingPoint::TemporalSpacialSmooth);
    // The pond's camera: 17.78 × 10 world units from the lower left, so this pointer is at (4.44, 7.5).
    SceneObject* cameraObject = rig.Make("Main Camera");
    cameraObject->GetTransform().SetPosition(Vector3(8.8889f, 5.0f, -10.0f));
    rig.Add<Camera>(cameraObject);
    Input::SetPointerPosition(Vector2(0.25f, 0.75f));
    const Vector2 pointer(4.4444f, 7.5f);
    IDragonfly* fly = c->CreateDragonfly(*rig.resolver.templates.back())->GetComponent<IDragonfly>();
    // A fixed seed makes the replacement targets the same on each run.
    Random::InitState(3);

    // One frame of the scenario: which button is held, whether the camera is active, and whether
    // the pointer or the viewer should be avoided. The rows run in order on the same controller,
    // so the last one also shows that the pointer is forgotten after the release.
    struct Step {
        const char* what;
        int button;  // pressed before the frame, released after it; -1 none
        bool camera;
        bool atPointer;
    };
    const Step steps[] = {
        {"no button: the viewer", -1, true, false},
        {"secondary button: still the viewer", 1, true, false},
        {"no camera to convert with: the viewer", 0, false, false},
        {"primary button: the pointer", 0, true, true},
        {"released: the viewer again", -1, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        cameraObject->SetActive(s.camera);
        if (s.button >= 0) Input::SetMouseButton(s.button, true);
        // Half a unit from the pointer is well inside the avoid radius, so the target has to move
        // when the pointer is avoided. When the viewer is avoided it stays put, which the else
        // branch checks.
        fly->SetTarget(pointer + Vector2(0.5f, 0.0f));
        // The button is set before the input frame begins, so the controller's update sees it as
        // held.
        Input::BeginFrame();
        rig.rt.Frame(0.02f);
        ASSERT_TRUE(c->AvoidPoint.has_value());
        if (s.atPointer) {
            // The pointer goes through the camera's conversion to world units, so it is compared
            // with a tolerance; the viewer's point is passed on unchanged and must match exactly.
            EXPECT_NEAR(c->AvoidPoint->x, pointer.x, 1e-3f);
            EXPECT_NEAR(c->AvoidPoint->y, pointer.y, 1e-3f);
            EXPECT_GE(Vector2::Distance(fly->Target(), pointer), 2.0f);
        } else {
            EXPECT_EQ(*c->AvoidPoint, viewer);
            EXPECT_EQ(fly->Target(), pointer + Vector2(0.5f, 0.0f));
        }
        // Released only after the checks, so the next row starts with no button down.
        if (s.button >= 0) Input::SetMouseButton(s.button, false);
    }
}

TEST(DragonflyControllerTest, AvoidingEverywhereReturnsTheLastOfTheAttempts) {
    KoiRig rig;
    // The bounds are only about 20 units from corner to corner, so a radius of 100 rejects each
    // point that can be drawn.
    DragonflyController* c = MakeController(rig, R"({"AvoidRadius": 100})");
    c->AvoidPoint = Vector2(8.0f, 5.0f);
    Random::InitState(7);
    const Random::State state = Random::GetState();
    const Vector2 got = c->GetRandomPointFromAvoid(20);
    // Rewinding the generator replays the same numbers, so the twentieth direct draw has to equal
    // the twentieth attempt of the call above.
    Random::SetState(state);
    Vector2 last;
    for (int i = 0; i < 20; ++i) last = c->GetRandomPointInsideBounds();
    EXPECT_EQ(got, last);
    EXPECT_EQ(Random::GetState(), [&] {
        Random::SetState(state);
        c->GetRandomPointFromAvoid(20);
        return Random::GetState();
    }());
}

// Padding eats the bounds from each side; once it has eaten them whole only the middle is left.
TEST(DragonflyControllerTest, PaddingWiderThanHalfTheBoundsLeavesTheirMiddle) {
    KoiRig rig;
    struct Case {
        const char* json;
        float xMin, xMax;  // y is the middle, 5, in both
    };
    // A padding of 6 leaves 6 to 11.7778 across, but 12 exceeds the height of 10, so y falls back
    // to the middle. Twice 3e38 is beyond the range of float, and the result must still be the
    // middle and not an infinity or NaN.
    for (const Case& k :
         {Case{R"({"Padding": 6})", 6.0f, 11.7778f}, Case{R"({"Padding": 3e38})", 8.8889f, 8.8889f}}) {
        SCOPED_TRACE(k.json);
        DragonflyController* c = MakeController(rig, k.json);
        for (int i = 0; i < 20; ++i) {
            const Vector2 p = c->GetRandomPointInsideBounds();
            EXPECT_GE(p.x, k.xMin - 1e-4f);
            EXPECT_LE(p.x, k.xMax + 1e-4f);
            EXPECT_FLOAT_EQ(p.y, 5.0f);
        }
    }
    DragonflyController* c = MakeController(rig, R"({"Padding": 4})");  // 4 to 13.78 across, 4 to 6 up
    for (int i = 0; i < 50; ++i) {
        const Vector2 p = c->GetRandomPointInsideBounds();
        EXPECT_GE(p.x, 4.0f);
        EXPECT_LE(p.x, 13.7778f);
        EXPECT_GE(p.y, 4.0f);
        EXPECT_LE(p.y, 6.0f);
    }
}

TEST(DragonflyMovementTest, SmoothFlightStopsShortOfTheTargetOnceAndFliesOnceForANewOne) {
    KoiRig rig;
    SceneObject* o = rig.Make("Dragonfly");
    // With MinimumSpeed 0 the speed shrinks with the distance and the two-frame test never fails, so the
    // dragonfly creeps in for ever; a floor on the speed lets it land.
    auto* m = rig.Add<DragonflyMovement>(
        o, R"({"MinimumSpeed": 0.5, "MaximumSpeed": 5, "MaximumDistance": 10, "Force": 4})");
    Counter events;
    events.Watch(*m);
    m->SetTarget(Vector2(3.0f, 4.0f));
    // Eight seconds are enough to cover the five units to the target and to rest afterwards, so a
    // stop event repeated while resting would be counted.
    rig.Frames(400, 0.02f);
    EXPECT_EQ(events.fly, 1);
    EXPECT_EQ(events.stop, 1);
    EXPECT_FALSE(m->IsFlying());
    const Vector3 p = o->GetTransform().Position();
    EXPECT_LT(Vector2::Distance(Vector2(p.x, p.y), Vector2(3.0f, 4.0f)), 0.1f);
    m->SetTarget(Vector2(-6.0f, 0.0f));
    // Only 0.1 s into the new flight: it has started, but cannot have landed yet.
    rig.Frames(5, 0.02f);
    EXPECT_EQ(events.fly, 2);
    EXPECT_EQ(events.stop, 1);
}

TEST(DragonflyMovementTest, ErraticFlightSlowsToAStopWithinStopDistance) {
    KoiRig rig;
    SceneObject* o = rig.Make("Dragonfly");
    auto* m = rig.Add<DragonflyErraticMovement>(
        o, R"({"MaximumSpeed": 5, "Acceleration": 2, "StopDistance": 0.5})");
    Counter events;
    events.Watch(*m);
    m->SetTarget(Vector2(0.0f, 3.0f));  // straight ahead along up
    // Half a second at this acceleration covers only about a quarter of a unit, so the target
    // three units away is still far outside StopDistance.
    for (int i = 0; i < 25; ++i) rig.rt.Frame(0.02f);
    EXPECT_EQ(events.fly, 1);
    const float flying = m->Speed();
    EXPECT_NEAR(flying, 1.0f, 1e-4f);  // 25 frames of 2 per second
    m->SetTarget(Vector2(o->GetTransform().Position().x,
                         o->GetTransform().Position().y));  // here: within StopDistance
    rig.rt.Frame(0.1f);
    // Braking uses the same rate as speeding up: 2 per second over 0.1 s takes 0.2 off the speed.
    EXPECT_NEAR(m->Speed(), flying - 0.2f, 1e-4f);
    EXPECT_EQ(events.stop, 0);
    // The remaining 0.8 is gone after about four of these frames, and the stop event comes only
    // once the speed has reached zero.
    rig.Frames(10, 0.1f);
    EXPECT_EQ(m->Speed(), 0.0f);
    EXPECT_EQ(events.stop, 1);
    // Ten more frames at rest must not raise the event again.
    rig.Frames(10, 0.1f);
    EXPECT_EQ(events.stop, 1);
}

TEST(DragonflyAnimatorTest, BuzzesSingleOrDoubleByChance) {
    if (!Graphics()) GTEST_SKIP() << "no GL context";
    for (float chance : {0.0f, 1.0f}) {
        KoiRig rig;
        SceneObject* o = rig.Make("Dragonfly");
        auto* sprite = rig.Add<SpriteRenderer>(o);
        // The floor on the speed lets the dragonfly land; without it the idle sprite would not be
        // reached.
        auto* movement = rig.Add<DragonflyMovement>(o, R"({"MinimumSpeed": 1})");
        auto* animator = rig.Add<DragonflyAnimator>(
            o, R"({"_spriteRenderer": {"object": "Dragonfly", "component": "SpriteRenderer"},
            "_buzzDuration": 0.1, "_buzzIntervalMin": 1, "_buzzIntervalMax": 1})");
        // With a chance of 0 or 1 the random draw cannot change the outcome, and equal interval
        // limits fix the pause at 1 s.
        rig.Edit(*animator, chance == 0 ? R"({"_doubleBuzzChance": 0})" : R"({"_doubleBuzzChance": 1})");
        auto idle = Sprite::Create(Texture::White()), fly = Sprite::Create(Texture::White());
        animator->SetSprites(idle, fly);
        movement->SetTarget(Vector2(0.0f, 5.0f));
        rig.Frames(5, 0.02f);
        EXPECT_EQ(sprite->GetSprite(), fly);
        movement->SetTarget(Vector2(o->GetTransform().Position().x, o->GetTransform().Position().y));
        rig.rt.Frame(0.02f);
        ASSERT_EQ(sprite->GetSprite(), idle);
        int buzzes = 0;
        bool wasFly = false;
        for (int i = 0; i < 140; ++i) {  // 2.8 s of rest: two buzz cycles
            rig.rt.Frame(0.02f);
            const bool isFly = sprite->GetSprite() == fly;
            // Counts only the frame on which the sprite turns from idle to fly, so a buzz that
            // lasts several frames is one.
            buzzes += isFly && !wasFly;
            wasFly = isFly;
        }
        // Two cycles give one buzz each at chance 0 and two each at chance 1, hence 2 and 4.
        EXPECT_EQ(buzzes, chance == 0 ? 2 : 4) << "chance " << chance;
        // Off and down again: the new buzz runs in the storage the first one gave back.
        const size_t carved = rig.rt.Routines().Pool().Stats().blocksCarved;
        const Vector3 rest = o->GetTransform().Position();
        movement->SetTarget(Vector2(rest.x, rest.y + 5.0f));
        rig.Frames(5, 0.02f);
        ASSERT_EQ(sprite->GetSprite(), fly);
        movement->SetTarget(Vector2(o->GetTransform().Position().x, o->GetTransform().Position().y));
        rig.rt.Frame(0.02f);
        ASSERT_EQ(sprite->GetSprite(), idle);
        // An unchanged number of carved blocks shows that the pool took no new storage for the
        // second landing; a routine that kept its block after take-off would make this grow with
        // each flight.
        EXPECT_EQ(rig.rt.Routines().Pool().Stats().blocksCarved, carved);
    }
}
