/*
 * Checks how boids move, turn, spawn and respond to pointer, radial and dragonfly forces, mostly
 * by building a small scene in a fresh Runtime and stepping it in frames of 0.02 seconds. Forces
 * are also called directly with a PointBoid, which supplies just a position and a velocity, so
 * expected vectors can be worked out by hand. Input, Random and the component registry are shared
 * by the whole process, so tests set the input they rely on and register types only once.
 */
#include "boids/BoidComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boids/BoidSpawner.h"
#include "boids/BoidsTypes.h"
#include "boids/DragonflyBoidForce.h"
#include "boids/MouseBoidForce.h"
#include "boids/RadialAttractForce.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "tests/boids/TestBoids.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

using testing::PointBoid;

// Exposes the protected tuning of the components, as a scene file would set it.
struct TestBoid : BoidComponent {
    void SetBand(float minimum, float maximum) {
        _minimumSpeed = minimum;
        _maximumSpeed = maximum;
    }
};
struct TestRadial : RadialAttractForce {
    // A negative radial power pulls towards the anchor and a positive perpendicular power pushes
    // anticlockwise around it; the curve scales both.
    void Set(float radius, Curve curve, float radial, float perpendicular) {
        _radius = radius;
        _distanceCurve = std::move(curve);
        _radialPower = radial;
        _perpendicularPower = perpendicular;
    }
};

TEST(BoidComponent, IntegratesInThePlaneAndKeepsZ) {
    Runtime rt;
    SceneObject* o = rt.CreateObject("fish");
    o->GetTransform().SetPosition(Vector3(1, 2, 7));
    auto* boid = o->AddComponent<BoidComponent>();
    EXPECT_EQ(boid->MinimumSpeed(), 1);
    EXPECT_EQ(boid->MaximumSpeed(), 5);
    boid->SetVelocity({1, 0});
    // Velocity is updated first: (1, 0) + (0, 4) * 0.5 = (1, 2). The position then moves with the
    // new velocity: (1, 2) + (1, 2) * 0.5 = (1.5, 3). The speed, about 2.24, lies inside the
    // default band of 1 to 5, so the limits do not affect the numbers.
    boid->ApplyForce({0, 4}, 0.5f);
    EXPECT_EQ(boid->Acceleration(), Vector2(0, 4));
    EXPECT_EQ(boid->Velocity(), Vector2(1, 2));
    EXPECT_EQ(boid->Position(), Vector2(1.5f, 3));
    EXPECT_EQ(o->GetTransform().Position().z, 7);
}

// The artwork points up at angle 0 and angles grow anticlockwise, so moving left is 90 and moving
// right is 270. A boid at rest is turned to 0 instead of keeping its old angle.
TEST(BoidComponent, TurnsItsArtworkAlongTheVelocityAboutZ) {
    Runtime rt;
    SceneObject* o = rt.CreateObject("fish");
    auto* boid = o->AddComponent<BoidComponent>();
    struct Case {
        Vector2 velocity;
        float z;
    } cases[] = {{{0, 0}, 0}, {{0, 3}, 0}, {{-1, 0}, 90}, {{1, 0}, 270}, {{0, -2}, 180}};
    for (const Case& c : cases) {
        // 45 is none of the expected angles, so a case passes only if the frame really wrote the
        // rotation.
        o->GetTransform().SetEulerAngles(Vector3(0, 0, 45));
        boid->SetVelocity(c.velocity);
        rt.Frame(0.02f);
        const float z = o->GetTransform().EulerAngles().z;
        // Folds the angle into 0 to 360, so -90 and 270 count as the same heading.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.z, 1e-3f) << c.velocity.x << "," << c.velocity.y;
    }
}

TEST(BoidSpawner, BuildsANamedFlockAtOnePointThatPropelSeparates) {
    RegisterBoidsTypes();
    // The registry outlives the test, so a repeated run in the same process must not register the
    // type again.
    if (!ComponentRegistry::Instance().Find(typeid(TestBoid)))
        ComponentRegistry::Instance().Register<TestBoid>("TestBoid");
    Runtime rt;
    Random::InitState(5);
    SceneObject* prefab = rt.CreateTemplate("fish");
    // The template's offset adds to the spawner's position: (10, 0) + (2, 3) = (12, 3), where the
    // whole flock starts.
    prefab->GetTransform().SetLocalPosition(Vector3(2, 3, 0));
    prefab->AddComponent<TestBoid>()->SetBand(1, 3);
    SceneObject* notAForce = rt.CreateObject("Lamp");
    // A component that is no force, to show that the spawner reports it by object name and carries
    // on with the rest of the list.
    notAForce->AddComponent<BoidComponent>();
    SceneObject* dragonfly = rt.CreateObject("Dragonfly");
    auto* pull = dragonfly->AddComponent<DragonflyBoidForce>();

    auto settings = std::make_shared<BoidSettings>();
    settings->MaximumForce = 10;
    settings->PropelEnabled = true;
    settings->PropelPositivePower = 5;
    SceneObject* spawnerObject = rt.CreateObject("Spawner");
    spawnerObject->GetTransform().SetPosition(Vector3(10, 0, 0));
    auto* spawner = spawnerObject->AddComponent<BoidSpawner>();
    spawner->_boidSettings = settings;
    spawner->_boidPrefab = prefab;
    spawner->_boidCount = 3;
    spawner->_boidForces = {Handle<Component>(notAForce->GetComponent<BoidComponent>()),
                            Handle<Component>(pull)};

    // Must exist before the frame, because the spawner logs its complaint while that frame runs.
    LogCapture log;
    rt.Frame(0.02f);
    EXPECT_TRUE(log.Contains("Object Lamp is not an IBoidForce"));
    BoidSimulator* sim = spawner->Simulator();
    ASSERT_NE(sim, nullptr);
    ASSERT_EQ(sim->Boids().size(), 3u);
    // The dragonfly follows the rejected entry in the list, so finding it last shows that one bad
    // entry does not stop the others.
    EXPECT_EQ(sim->Forces().back(), pull);
    for (int i = 0; i < 3; ++i) {
        auto* boid = dynamic_cast<BoidComponent*>(sim->Boids()[i]);
        ASSERT_NE(boid, nullptr);
        EXPECT_EQ(boid->Name(), "Boid " + std::to_string(i + 1));
        EXPECT_EQ(&boid->GetTransform().Parent()->GetSceneObject(), spawnerObject);
    }
    // 0.4 seconds in all. At the top speed of 3 a boid covers at most about 1.2 units, so the
    // flock has room to separate yet stays near its start.
    for (int i = 0; i < 20; ++i) rt.Frame(0.02f);
    const Vector2 a = sim->Boids()[0]->Position(), b = sim->Boids()[1]->Position();
    EXPECT_GT((a - b).Magnitude(), 0.01f);
    EXPECT_LT((a - Vector2(12, 3)).Magnitude(), 1.0f);
}

// The simulator stands alone here and is updated by hand. The doomed boid is added first, so the
// survivor has to move up in the list, and Update must not touch the destroyed one.
TEST(BoidSimulator, DropsABoidWhoseComponentIsDestroyed) {
    Runtime rt;
    auto settings = std::make_shared<BoidSettings>();
    BoidSimulator sim(settings);
    auto* kept = rt.CreateObject("kept")->AddComponent<BoidComponent>();
    SceneObject* gone = rt.CreateObject("gone");
    sim.AddBoid(gone->AddComponent<BoidComponent>());
    sim.AddBoid(kept);
    rt.DestroyImmediate(gone);
    rt.Frame(0.02f);
    sim.Update(0.02f);
    EXPECT_EQ(sim.Boids(), (std::vector<IBoid*>{kept}));
}

// The boid is 1 unit right of the pointer and drifts right at 0.5. The primary button pulls: -3 -
// 0.5 = -3.5. The secondary pushes: 3 - 0.5 = 2.5. Both together act as primary, and with neither
// the velocity term vanishes too.
TEST(SceneForces, PointerForceReadsTheButtonsEveryFrame) {
    Runtime rt;
    auto* mouse = rt.CreateObject("pointer")->AddComponent<MouseBoidForce>();
    mouse->Radius = 2;
    mouse->Power = 3;
    mouse->SetPointer({0, 0});
    const PointBoid boid({1, 0}, {0.5f, 0});
    struct Case {
        bool primary, secondary;
        Vector2 force;
    };
    for (const Case& c : {Case{true, false, {-3.5f, 0}}, Case{false, true, {2.5f, 0}},
                          Case{true, true, {-3.5f, 0}}, Case{false, false, {0, 0}}}) {
        // Buttons are set before BeginFrame and the runtime's frame, so the component picks them
        // up in that same step. The last case releases both, leaving no press behind in the shared
        // input.
        Input::SetMouseButton(0, c.primary);
        Input::SetMouseButton(1, c.secondary);
        Input::BeginFrame();
        rt.Frame(0.02f);
        EXPECT_EQ(mouse->CalculateForce(boid), c.force) << c.primary << c.secondary;
    }
}

// Pointer → world through the main camera, onto the boids' plane.
TEST(SceneForces, PointerForceFollowsThePointerThroughTheMainCamera) {
    struct Case {
        bool orthographic;
        Vector3 cameraPosition;
        Vector2 pointer;  // normalised screen
        Vector2 world;
    } cases[] = {
        // half the height is 5, the width 16/9 of it: 0.75 of the way across is a quarter screen right
        {true, {10, 20, -10}, {0.75f, 0.25f}, {10 + 2.5f * 16 / 9, 17.5f}},
        {true, {0, 0, -3}, {0.5f, 0.5f}, {0, 0}},
        // 90° field of view, 10 in front of the plane: the top edge is 10 above the centre
        {false, {1, 2, -10}, {0.5f, 1}, {1, 12}},
        {false, {0, 0, -4}, {1, 0.5f}, {4.0f * 16 / 9, 0}},
    };
    for (const Case& c : cases) {
        // A new runtime for each case leaves just one main camera to be found.
        Runtime rt;
        SceneObject* eye = rt.CreateObject("Main Camera");
        eye->GetTransform().SetPosition(c.cameraPosition);
        auto* camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(c.orthographic);
        // Matters only to the perspective cases: at 90 degrees, half the visible height equals the
        // distance to the plane.
        camera->SetFieldOfView(90);
        auto* mouse = rt.CreateObject("pointer")->AddComponent<MouseBoidForce>();
        mouse->Radius = 1;
        Input::SetPointerPosition(c.pointer);
        Input::BeginFrame();
        rt.Frame(0.02f);
        EXPECT_NEAR(mouse->MousePosition().x, c.world.x, 1e-4f) << c.orthographic << " " << c.pointer.x;
        EXPECT_NEAR(mouse->MousePosition().y, c.world.y, 1e-4f) << c.orthographic << " " << c.pointer.x;
        // Half a unit from the pointer with a radius of 1, so the range test must use the
        // converted position, not the normalised one.
        EXPECT_TRUE(mouse->ShouldApply(PointBoid(c.world + Vector2(0.5f, 0))));
    }
}

TEST(SceneForces, PointerRadialAndDragonflyEdgeCases) {
    Runtime rt;
    auto* mouse = rt.CreateObject("pointer")->AddComponent<MouseBoidForce>();
    mouse->Radius = 2;
    mouse->Power = 3;
    PointBoid boid({1, 0}, {0.5f, 0});
    // This form sets the buttons directly, and no frame runs in this test, so the shared input
    // cannot replace them.
    mouse->SetPointer({0, 0}, true, true);
    EXPECT_TRUE(mouse->ShouldApply(boid));
    EXPECT_EQ(mouse->CalculateForce(boid), Vector2(-3.5f, 0));  // primary wins, velocity unscaled
    mouse->SetPointer({0, 0}, false, true);
    EXPECT_EQ(mouse->CalculateForce(boid), Vector2(2.5f, 0));
    mouse->SetPointer({0, 0}, false, false);
    EXPECT_EQ(mouse->CalculateForce(boid), Vector2(0, 0));
    // The boid at x = 1 is exactly 2 from the pointer, the same as the radius.
    mouse->SetPointer({3, 0}, true, false);
    EXPECT_FALSE(mouse->ShouldApply(boid));  // exactly at Radius: strict

    SceneObject* anchor = rt.CreateObject("anchor");
    anchor->GetTransform().SetPosition(Vector3(1, 0, 0));
    auto* radial = anchor->AddComponent<TestRadial>();
    radial->Set(4, Curve::Constant(0, 1, 2), -1, 3);
    // At zero distance there is no direction to push along, so only the velocity term is left.
    EXPECT_EQ(radial->CalculateForce(boid), Vector2(-0.5f, 0));  // at the anchor: -V
    // Two units from the anchor and at rest, so neither the range nor the velocity term hides the
    // two powers.
    PointBoid east({3, 0}, {0, 0});
    EXPECT_TRUE(radial->ShouldApply(east));
    const Vector2 f = radial->CalculateForce(east);
    EXPECT_NEAR(f.x, -2, 1e-6f);  // 2 × (-1 radial)
    EXPECT_NEAR(f.y, 6, 1e-6f);   // 2 × (3 anticlockwise)
    // x = 5 is exactly 4 from the anchor at x = 1, so this edge is outside as well.
    EXPECT_FALSE(radial->ShouldApply(PointBoid({5, 0})));

    SceneObject* fly = rt.CreateObject("fly");
    fly->GetTransform().SetPosition(Vector3(0, 2, 0));
    auto* dragonfly = fly->AddComponent<DragonflyBoidForce>();
    dragonfly->ForceSettings->Power = 4;
    EXPECT_TRUE(dragonfly->ShouldApply(PointBoid({1e6f, 0})));  // infinite radius by default
    EXPECT_EQ(dragonfly->CalculateForce(PointBoid({0, 2})), Vector2(0, 0));
    // Three units below, the pull is still 4 upwards: the power is not scaled by distance here.
    EXPECT_EQ(dragonfly->CalculateForce(PointBoid({0, -1})), Vector2(0, 4));
    // With an infinite radius, distance cannot be the reason for the refusal; only the disabled
    // state can.
    dragonfly->SetEnabled(false);
    EXPECT_FALSE(dragonfly->ShouldApply(PointBoid({0, -1})));
}

}  // namespace
}  // namespace ambient
