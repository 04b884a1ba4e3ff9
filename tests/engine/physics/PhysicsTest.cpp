#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StateHash.h"

using namespace ambient;

namespace {

constexpr double DT = 0.02;

// Records what the body on its object is told.
struct ContactLog : Component, CollisionListener {
    std::vector<Collision> collisions;
    std::vector<std::pair<char, Collider*>> triggers;  // '+' entered, '-' left
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider& other) override { triggers.emplace_back('+', &other); }
    void OnTriggerExit(Collider& other) override { triggers.emplace_back('-', &other); }
};

// Pushes in its fixed-step hook, to show that the force acts in the same step.
struct Pusher : Component {
    Vector3 force;
    ForceMode mode = ForceMode::Force;
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        rt.GetClock().SetFixedDeltaTime(DT);
    }
    // One fixed step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    Rigidbody* Ball(const Vector3& at, float radius = 0.5f) {
        SceneObject* o = rt.CreateObject("Ball");
        o->GetTransform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return o->AddComponent<Rigidbody>();
    }
    BoxCollider* Floor() {
        SceneObject* o = rt.CreateObject("Floor");
        o->GetTransform().SetPosition({0, -0.5f, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({20, 1, 20});
        return box;
    }
    PhysicsWorld& World() { return PhysicsWorld::Of(rt); }

    Runtime rt;
};

TEST_F(PhysicsTest, FallWithGravityAndDragFollowsTheClosedFormOverAHundredSteps) {
    Rigidbody* rb = rt.CreateObject("Body")->AddComponent<Rigidbody>();
    rb->SetDrag(0.5f);
    const double g = 9.81, k = 0.5, a = 1 / (1 + k * DT);
    Steps(100);
    // Drag scales the velocity before each step, gravity adds g·Δt, the position moves by the new
    // velocity: v_n = g·Δt·(1 − aⁿ)/(1 − a), y_n = Σ v_i·Δt.
    double y = 0;
    for (int i = 1; i <= 100; ++i) y -= g * DT * (1 - std::pow(a, i)) / (1 - a) * DT;
    const double v = -g * DT * (1 - std::pow(a, 100)) / (1 - a);
    EXPECT_NEAR(rb->Velocity().y, v, 1e-3);
    EXPECT_NEAR(rb->GetTransform().Position().y, y, 1e-3);
    EXPECT_NEAR(rb->Position().y, y, 1e-3);
    EXPECT_EQ(rb->Velocity().x, 0.0f);
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // Δv for a push of 10 along x in one step of 0.02 s
    };
    const Case cases[] = {
        {ForceMode::Force, 2, 10 * 0.02f / 2},       {ForceMode::Acceleration, 2, 10 * 0.02f},
        {ForceMode::Impulse, 2, 10 / 2.0f},          {ForceMode::VelocityChange, 2, 10},
        {ForceMode::Force, 0.5f, 10 * 0.02f / 0.5f},
    };
    for (const Case& c : cases) {
        SceneObject* o = rt.CreateObject("Pushed");
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(c.mass);
        auto* p = o->AddComponent<Pusher>();
        p->force = {10, 0, 0};
        p->mode = c.mode;
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4) << int(c.mode) << " mass " << c.mass;
        // Continuous modes act once per step, the immediate ones once per call.
        p->SetEnabled(false);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4);
        rt.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, TorqueSpinsTheBodyByTheInverseInertia) {
    Rigidbody* rb = Ball({0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetMass(2);
    // A solid ball: I = 2/5·m·r² = 0.2.
    rb->AddTorque({0, 1, 0});
    Steps(1);
    EXPECT_NEAR(rb->AngularVelocity().y, 1 / 0.2f * 0.02f, 1e-4);
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->AngularVelocity().y, 0.1f + 3, 1e-4);
}

TEST_F(PhysicsTest, ConstraintsHoldFrozenAxesAgainstForcesAndContacts) {
    Floor();
    Rigidbody* rb = Ball({0, 0.6f, 0});
    rb->SetConstraints(Rigidbody::FREEZE_POSITION_Z | Rigidbody::FREEZE_ROTATION_X |
                       Rigidbody::FREEZE_ROTATION_Y);
    rb->AddForce({3, 0, 5}, ForceMode::VelocityChange);
    rb->AddTorque({4, 4, 4}, ForceMode::VelocityChange);
    Steps(50);  // rolls along x on the floor
    EXPECT_GT(rb->Position().x, 1.0f);
    EXPECT_EQ(rb->Position().z, 0.0f);
    const Vector3 w = rb->AngularVelocity();
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_LT(w.z, -1.0f);  // rolling toward +x spins it clockwise about z
}

TEST_F(PhysicsTest, KinematicBodyKeepsItsPoseIgnoresForcesAndFallsAgainWhenSimulated) {
    Rigidbody* rb = Ball({0, 5, 0});
    Steps(10);
    const float y = rb->Position().y;
    ASSERT_LT(y, 5.0f);
    rb->SetKinematic(true);
    EXPECT_EQ(rb->Position().y, y);
    rb->AddForce({100, 0, 0});
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_EQ(rb->Position().y, y);
    EXPECT_EQ(rb->Position().x, 0.0f);
    EXPECT_EQ(rb->Velocity().SqrMagnitude(), 0.0f);
    // Its pose is set directly.
    rb->SetPosition({1, 2, 3});
    rb->SetRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    EXPECT_EQ(rb->GetTransform().Position().x, 1.0f);
    EXPECT_EQ(rb->Position().y, 2.0f);
    EXPECT_NEAR(rb->GetTransform().EulerAngles().y, 90.0f, 1e-3);
    rb->SetKinematic(false);
    EXPECT_EQ(rb->Velocity().SqrMagnitude(), 0.0f);
    rb->AddForce({0, 0, 50}, ForceMode::Impulse);
    Steps(1);
    EXPECT_LT(rb->Position().y, 2.0f);
    EXPECT_GT(rb->Position().z, 3.0f);
}

// The switch happens in place: a body that slept on the floor, was carried as a kinematic body and
// let go again (twice in one frame, as a landing cut short) moves from then on as a body made at that
// moment would, with its own mass and inertia, and still tells of the contacts it makes.
TEST_F(PhysicsTest, ABodyLetGoAfterAKinematicSpellMovesAsAFreshOneAndStillCollides) {
    Floor();
    auto box = [&](const Vector3& at) {
        SceneObject* o = rt.CreateObject("Box");
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 2});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(2);
        return rb;
    };
    Rigidbody* carried = box({-3, 0.25f, 0});
    auto* carriedLog = carried->GetSceneObject().AddComponent<ContactLog>();
    for (int i = 0; i < 400 && !carried->IsSleeping(); ++i) Steps(1);
    ASSERT_TRUE(carried->IsSleeping());

    // Carried over a resting ball and pressed onto it: the ball is told who touched it.
    Rigidbody* ball = Ball({-3, 0.5f, 4});
    auto* ballLog = ball->GetSceneObject().AddComponent<ContactLog>();
    Steps(5);
    const size_t touches = ballLog->collisions.size();  // the floor
    carried->SetKinematic(true);
    float y = 0;
    for (int i = 0; i <= 10; ++i) {
        y = 1.5f - 0.03f * static_cast<float>(i);
        carried->GetTransform().SetPosition({-3, y, 4});
        Steps(1);
    }
    ASSERT_EQ(ballLog->collisions.size(), touches + 1);
    EXPECT_EQ(ballLog->collisions.back().rigidbody, carried);
    EXPECT_EQ(carried->Position().y, y);  // pushing, not pushed

    carried->SetPosition({-3, 4, 0});
    carried->SetRotation(Quaternion::Identity());
    carried->SetKinematic(false);
    carried->SetKinematic(true);
    carried->SetKinematic(false);
    EXPECT_FALSE(carried->IsSleeping());
    EXPECT_EQ(carried->Velocity().SqrMagnitude(), 0.0f);
    EXPECT_EQ(carried->AngularVelocity().SqrMagnitude(), 0.0f);
    Rigidbody* fresh = box({3, 4, 0});
    auto* freshLog = fresh->GetSceneObject().AddComponent<ContactLog>();
    const size_t landings = carriedLog->collisions.size();
    for (Rigidbody* rb : {carried, fresh}) {
        rb->AddForce({0, 0, 4}, ForceMode::Impulse);  // 2 m/s at a mass of 2
        rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
    }
    EXPECT_NEAR(carried->Velocity().z, 2.0f, 1e-4);
    for (int step = 0; step < 80; ++step) {  // it spins, falls, lands and slides
        Steps(1);
        ASSERT_NEAR(carried->Position().y, fresh->Position().y, 1e-4) << "step " << step;
        ASSERT_NEAR(carried->Position().z, fresh->Position().z, 1e-4) << "step " << step;
        ASSERT_NEAR(Quaternion::Angle(carried->Rotation(), fresh->Rotation()), 0.0f, 0.1f) << "step " << step;
    }
    EXPECT_NEAR(carried->Position().y, 0.25f, 0.05f);  // back on the floor
    EXPECT_EQ(carriedLog->collisions.size(), landings + 1);
    ASSERT_EQ(freshLog->collisions.size(), 1u);
    EXPECT_NEAR(carriedLog->collisions.back().normal.y, 1.0f, 1e-3);
}

TEST_F(PhysicsTest, ASleepingBodyWakesForAForce) {
    Floor();
    Rigidbody* rb = Ball({0, 0.5f, 0});
    for (int i = 0; i < 400 && !rb->IsSleeping(); ++i) Steps(1);
    ASSERT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 500, 0});
    EXPECT_FALSE(rb->IsSleeping());
    Steps(1);
    EXPECT_GT(rb->Position().y, 0.5f);
}

TEST_F(PhysicsTest, MovingAnObjectMovesItsBody) {
    Rigidbody* rb = Ball({0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->GetTransform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 10.02f, 1e-5);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-6);
}

TEST_F(PhysicsTest, SphereOnABoxStartsTouchingExactlyOnceWithPointAndNormal) {
    BoxCollider* floor = Floor();
    auto* floorLog = floor->GetSceneObject().AddComponent<ContactLog>();
    Rigidbody* rb = Ball({0.25f, 2, 0});
    auto* log = rb->GetSceneObject().AddComponent<ContactLog>();
    Steps(150);  // falls, lands, rests
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& c = log->collisions[0];
    EXPECT_EQ(c.collider, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.point.x, 0.25f, 0.02f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    // Out of the floor, toward the ball.
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3);
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    // The floor is told too, with the normal out of the ball toward the floor.
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(floorLog->collisions[0].rigidbody, rb);
    EXPECT_NEAR(floorLog->collisions[0].normal.y, -1.0f, 1e-3);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.05f);
    // Lifted off and dropped again: a new start.
    rb->SetPosition({0.25f, 3, 0});
    Steps(150);
    EXPECT_EQ(log->collisions.size(), 2u);
}

TEST_F(PhysicsTest, TwoBodiesInOneStepAreToldInCreationOrder) {
    Floor();
    Rigidbody* a = Ball({-2, 0.6f, 0});
    Rigidbody* b = Ball({2, 0.6f, 0});
    std::vector<Rigidbody*> order;
    struct Recorder : Component, CollisionListener {
        std::vector<Rigidbody*>* order;
        void OnCollisionEnter(const Collision&) override { order->push_back(GetComponent<Rigidbody>()); }
    };
    b->GetSceneObject().AddComponent<Recorder>()->order = &order;
    a->GetSceneObject().AddComponent<Recorder>()->order = &order;
    Steps(20);
    EXPECT_EQ(order, (std::vector<Rigidbody*>{a, b}));
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitWithoutPushing) {
    SceneObject* zone = rt.CreateObject("Zone");
    zone->GetTransform().SetPosition({0, 0, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Rigidbody* rb = Ball({0, 3, 0}, 0.25f);
    auto* log = rb->GetSceneObject().AddComponent<ContactLog>();
    Steps(100);  // falls straight through
    EXPECT_LT(rb->Position().y, -3.0f);
    ASSERT_EQ(log->triggers.size(), 2u);
    EXPECT_EQ(log->triggers[0], std::make_pair('+', static_cast<Collider*>(box)));
    EXPECT_EQ(log->triggers[1], std::make_pair('-', static_cast<Collider*>(box)));
    ASSERT_EQ(zoneLog->triggers.size(), 2u);
    EXPECT_EQ(zoneLog->triggers[0].first, '+');
    EXPECT_EQ(zoneLog->triggers[0].second, rb->GetComponent<Collider>());
    EXPECT_TRUE(log->collisions.empty());
    // A kinematic body moved by its object into the zone enters it too.
    rb->SetKinematic(true);
    rb->SetPosition({0, 3, 0});
    Steps(1);
    rb->GetTransform().SetPosition({0, 0.5f, 0});
    Steps(1);
    ASSERT_EQ(log->triggers.size(), 3u);
    EXPECT_EQ(log->triggers[2].first, '+');
}

// A sphere far larger than the pieces holds each of them whole: all are found, in the order of an
// ordinary query (for radii of 1e8 to 1e9 the penetration solver ran to its limit on every piece,
// a fifteenfold slower frame of the triangle field, and may miss one); a compound body and a piece
// the surface cuts are still tested exactly.
TEST_F(PhysicsTest, OverlapSphereFindsEveryPieceAnyLargeSphereHolds) {
    std::vector<Collider*> made;
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = rt.CreateObject("Piece");
        o->GetTransform().SetPosition({0.6f * float(i % 5), 0.2f * float(i % 3), 0.6f * float(i / 5)});
        o->GetTransform().SetRotation(Quaternion::Euler(10.0f * float(i), 25.0f * float(i % 4), 5.0f));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({0.5f, 0.05f, 0.45f});
        made.push_back(box);
    }
    SceneObject* pair = rt.CreateObject("Pair");
    pair->GetTransform().SetPosition({1, 3, 1});
    pair->AddComponent<Rigidbody>()->SetKinematic(true);
    for (float x : {-0.3f, 0.3f}) {
        SceneObject* part = rt.CreateObject("Part", pair);
        part->GetTransform().SetLocalPosition({x, 0, 0});
        made.push_back(part->AddComponent<SphereCollider>());
    }
    Steps(1);
    std::array<Collider*, 30> ordinary{};
    ASSERT_EQ(World().OverlapSphere({1, 0, 1}, 10, ordinary), 22);
    for (float radius : {1e6f, 1e8f, 3e8f, 1e9f, 3e38f}) {
        SCOPED_TRACE(radius);
        std::array<Collider*, 30> hits{};
        ASSERT_EQ(World().OverlapSphere({1, 0, 1}, radius, hits), 22);
        EXPECT_EQ(hits, ordinary);
        EXPECT_TRUE(World().CheckSphere({1, 0, 1}, radius));
    }
    // The surface through the middle of the field: the pieces it cuts are tested exactly.
    std::array<Collider*, 30> near{};
    const int found = World().OverlapSphere({0, 0, 0}, 1.0f, near);
    EXPECT_GT(found, 1);
    EXPECT_LT(found, 20);
    for (int k = 0; k < found; ++k)
        EXPECT_LT(near[k]->GetTransform().Position().Magnitude(), 1.0f + 0.5f) << k;
}

TEST_F(PhysicsTest, OverlapSphereIsCappedAndCheckSphereSeesTriggers) {
    std::vector<Collider*> made;
    for (int i = 0; i < 6; ++i) {
        SceneObject* o = rt.CreateObject("Piece");
        o->GetTransform().SetPosition({float(i), 0, 0});
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(0.25f);
        made.push_back(s);
    }
    std::array<Collider*, 10> hits{};
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 2.5f, hits), 3);  // pieces 0, 1, 2
    std::array<Collider*, 2> two{};
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 2.5f, two), 2);
    for (Collider* c : two) EXPECT_NE(std::find(made.begin(), made.begin() + 3, c), made.begin() + 3);
    EXPECT_EQ(World().OverlapSphere({0, 5, 0}, 1, hits), 0);
    EXPECT_TRUE(World().CheckSphere({5, 0.5f, 0}, 0.3f));
    EXPECT_FALSE(World().CheckSphere({5, 0.6f, 0}, 0.3f));
    made[5]->SetTrigger(true);
    EXPECT_TRUE(World().CheckSphere({5, 0.5f, 0}, 0.3f));
    // Pieces moved by their objects are found where they are now.
    made[5]->GetTransform().SetPosition({5, 10, 0});
    Steps(1);
    EXPECT_FALSE(World().CheckSphere({5, 0.5f, 0}, 0.3f));
    EXPECT_TRUE(World().CheckSphere({5, 10, 0}, 0.3f));
    // A disabled collider is out of the world.
    made[0]->SetEnabled(false);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 1.1f, hits), 1);
}

TEST_F(PhysicsTest, ShapesScaleWithTheirObject) {
    struct Case {
        const char* name;
        Collider* (*add)(SceneObject&);
        Vector3 scale;
        Vector3 inside, outside;
    };
    const Case cases[] = {
        {"sphere",
         [](SceneObject& o) -> Collider* { return o.AddComponent<SphereCollider>(); },
         {2, 2, 2},
         {0.95f, 0, 0},
         {1.1f, 0, 0}},
        {"box",
         [](SceneObject& o) -> Collider* { return o.AddComponent<BoxCollider>(); },
         {4, 1, 1},
         {1.95f, 0, 0},
         {0, 0.6f, 0}},
        {"capsule",
         [](SceneObject& o) -> Collider* {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             return c;
         },
         {1, 1, 1},
         {0, 0, 0.95f},
         {0, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        SceneObject* o = rt.CreateObject(c.name);
        o->GetTransform().SetLocalScale(c.scale);
        Collider* col = c.add(*o);
        EXPECT_TRUE(World().CheckSphere(c.inside, 0.01f)) << c.name;
        EXPECT_FALSE(World().CheckSphere(c.outside, 0.01f)) << c.name;
        rt.DestroyImmediate(o);
        (void)col;
    }
}

TEST_F(PhysicsTest, FindsEveryEnabledBodyAndForgetsDestroyedOnes) {
    Rigidbody* a = Ball({0, 0, 0});
    Rigidbody* b = rt.CreateObject("Plain")->AddComponent<Rigidbody>();
    EXPECT_EQ(World().Rigidbodies(), (std::vector<Rigidbody*>{a, b}));
    b->SetEnabled(false);
    EXPECT_EQ(World().Rigidbodies(), (std::vector<Rigidbody*>{a}));
    rt.DestroyImmediate(&a->GetSceneObject());
    EXPECT_TRUE(World().Rigidbodies().empty());
    // A rigid body removed from an object leaves its collider standing as a static one.
    Rigidbody* c = Ball({3, 0, 0});
    rt.DestroyImmediate(c);
    EXPECT_TRUE(World().CheckSphere({3, 0, 0}, 0.1f));
}

TEST_F(PhysicsTest, CopiesOfATemplateGetTheirOwnBodies) {
    SceneObject* t = rt.CreateTemplate("Drop");
    t->AddComponent<SphereCollider>();
    t->AddComponent<Rigidbody>()->SetMass(3);
    SceneObject* a = rt.Instantiate(*t);
    SceneObject* b = rt.Instantiate(*t);
    a->GetTransform().SetPosition({-5, 0, 0});
    b->GetTransform().SetPosition({5, 0, 0});
    ASSERT_EQ(World().Rigidbodies().size(), 2u);
    EXPECT_EQ(b->GetComponent<Rigidbody>()->Mass(), 3.0f);
    a->GetComponent<Rigidbody>()->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_GT(a->GetTransform().Position().y, 0.0f);
    EXPECT_LT(b->GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, ADestroyInsideANotificationIsSafe) {
    Floor();
    struct Vanish : Component, CollisionListener {
        void OnCollisionEnter(const Collision& c) override {
            GetRuntime().DestroyImmediate(&c.collider->GetSceneObject());
            GetRuntime().DestroyImmediate(&GetSceneObject());
        }
    };
    Ball({0, 0.6f, 0})->GetSceneObject().AddComponent<Vanish>();
    Ball({0.1f, 0.6f, 3})->GetSceneObject().AddComponent<ContactLog>();
    Steps(20);
    EXPECT_EQ(World().Rigidbodies().size(), 1u);
}

TEST(BoxCollider2DTest, BoundsAreTheScaledRectangleAroundTheObject) {
    Runtime rt;
    SceneObject* o = rt.CreateObject("Region");
    o->GetTransform().SetPosition({10, 20, 5});
    o->GetTransform().SetLocalScale({2, -3, 1});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({4, 2});
    box->SetOffset({1, 1});
    const Rect r = box->Bounds();
    EXPECT_EQ(r.Min(), Vector2(8, 14));
    EXPECT_EQ(r.Max(), Vector2(16, 20));
}

// Bodies that pile up, bounce and are pushed from fixed-step hooks with random forces.
std::uint64_t RunPile(int frames, int perturbFrame) {
    Runtime rt;
    Random::InitState(99);  // the runtime's own generator
    RegisterPhysicsTypes();
    SceneObject* floor = rt.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    struct Wind : Component {
        void FixedUpdate() override {
            for (Rigidbody* rb : PhysicsWorld::Of(GetRuntime()).Rigidbodies())
                rb->AddForce({Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)});
        }
    };
    rt.CreateObject("Wind")->AddComponent<Wind>();
    for (int i = 0; i < 30; ++i) {
        SceneObject* o = rt.CreateObject("Body " + std::to_string(i));
        o->GetTransform().SetPosition(
            {Random::Range(-2.0f, 2.0f), 1.0f + i * 0.6f, Random::Range(-2.0f, 2.0f)});
        if (i % 2)
            o->AddComponent<SphereCollider>()->SetBounciness(0.5f);
        else
            o->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f, 0.5f});
        o->AddComponent<Rigidbody>();
    }
    for (int f = 0; f < frames; ++f) {
        double dt = (f % 7 == 0) ? 0.05 : 1.0 / 60.0;
        if (f == perturbFrame) dt += 1e-4;
        rt.Frame(dt);
    }
    return StateHash(rt);
}

TEST(PhysicsLongRunTest, APileOfBodiesReplaysBitIdentically) {
    const std::uint64_t a = RunPile(3000, -1);
    EXPECT_EQ(a, RunPile(3000, -1));
    EXPECT_NE(a, RunPile(3000, 1500));
}

}  // namespace

namespace {

float FallAlone(float gravity) {
    Runtime rt;
    PhysicsWorld::Of(rt).SetGravity({0, gravity, 0});
    Rigidbody* rb = rt.CreateObject("Body")->AddComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) rt.Frame(0.02);
    return rb->Position().y;
}

// Bounciness beyond a full bounce (±3e38 from a package) would fling the body to infinity, then NaN;
// it bounces as the nearest of none and a full bounce, never higher than it fell from.
TEST(PhysicsBouncinessTest, OutsideZeroToOneBouncesAsTheNearestEnd) {
    for (const float bounciness : {3e38f, 1e9f, -3e38f}) {
        SCOPED_TRACE(bounciness);
        Runtime rt;
        RegisterPhysicsTypes();
        auto* floor = rt.CreateObject("Floor")->AddComponent<BoxCollider>();
        floor->SetSize({6, 1, 6});
        floor->SetBounciness(bounciness);  // a contact's bounciness is the product of the two
        SceneObject* ball = rt.CreateObject("Ball");
        ball->GetTransform().SetPosition({0, 3, 0});
        ball->AddComponent<SphereCollider>()->SetBounciness(bounciness);
        ball->AddComponent<Rigidbody>();
        EXPECT_LE(ball->GetComponent<Collider>()->Bounciness(), 1.0f);
        EXPECT_GE(ball->GetComponent<Collider>()->Bounciness(), 0.0f);
        float highest = 0;
        for (int f = 0; f < 300; ++f) {
            rt.Frame(1.0 / 60);
            const float y = ball->GetTransform().Position().y;
            ASSERT_TRUE(std::isfinite(y)) << "frame " << f;
            if (f > 30) highest = std::max(highest, y);
        }
        EXPECT_LT(highest, 3.2f);
    }
}

// A shape beyond the scene's range (a package's radius or size of 3e38, or a scale that takes it
// there) overflows Bullet's bounds and inertia: each extent is held to ±1e6 with a warning naming the
// field, as a mass is to a billion. A tiny shape (a scale of 1e-20) has an inertia whose inverse
// overflows: it is raised quietly to a millionth of a unit. Either way the balls around keep finite
// poses.
TEST(PhysicsExtentTest, ShapesOutsideTheSceneRangeAreHeldAndTheBallsAroundStayFinite) {
    struct Case {
        const char* name;
        const char* warned;  // the field named in the warning, or nullptr for none
        void (*add)(SceneObject&);
    };
    const Case cases[] = {
        {"huge radius", "SphereCollider._radius",
         [](SceneObject& o) { o.AddComponent<SphereCollider>()->SetRadius(3e38f); }},
        {"huge negative radius, scaled", "SphereCollider._radius",
         [](SceneObject& o) {
             o.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
             o.AddComponent<SphereCollider>()->SetRadius(-3e38f);
         }},
        {"tiny scale", nullptr,
         [](SceneObject& o) {
             o.GetTransform().SetLocalScale({-6.5e-20f, -6.5e-20f, -6.5e-20f});
             o.AddComponent<SphereCollider>();
         }},
        {"huge box", "BoxCollider._size.x",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>()->SetSize({3e38f, 1, 1});
         }},
        {"huge capsule", "CapsuleCollider._height",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>()->SetHeight(3e38f); }},
        {"capsule scaled past the range", "CapsuleCollider._radius",
         [](SceneObject& o) {
             o.GetTransform().SetLocalScale({1e6f, 1, 1e6f});
             o.AddComponent<CapsuleCollider>()->SetRadius(1e6f);
         }},
        {"huge centre", "Collider._center.y",
         [](SceneObject& o) {
             o.AddComponent<SphereCollider>();
             o.AddComponent<BoxCollider>()->SetCenter({0, 3e38f, 0});
         }},
        {"huge mass", "Rigidbody._mass",
         [](SceneObject& o) {
             o.AddComponent<SphereCollider>();
             o.AddComponent<Rigidbody>()->SetMass(3e38f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        RegisterPhysicsTypes();
        std::vector<std::string> lines;
        const auto sink =
            Log::AddSink([&](LogLevel, std::string_view m, std::uint64_t) { lines.emplace_back(m); });
        rt.CreateObject("Floor")->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        // A row of balls as the physics demo drops them, the odd one in the middle.
        std::vector<SceneObject*> balls;
        for (int i = 0; i < 5; ++i) {
            SceneObject* o = rt.CreateObject(i == 2 ? "Odd" : "Ball");
            o->GetTransform().SetPosition({0.9f * (i - 2), 3 + 0.4f * i, 0});
            if (i == 2) {
                c.add(*o);
            } else {
                auto* sphere = o->AddComponent<SphereCollider>();
                sphere->SetBounciness(0.75f);
                sphere->SetFriction(0.4f);
            }
            auto* rb =
                o->GetComponent<Rigidbody>() ? o->GetComponent<Rigidbody>() : o->AddComponent<Rigidbody>();
            rb->SetDrag(0.05f);
            rb->SetConstraints(56);  // moving in the plane, turning about z only
            balls.push_back(o);
        }
        for (int f = 0; f < 90; ++f) {
            rt.Frame(1.0 / 30);
            for (SceneObject* o : balls) {
                const Vector3 p = o->GetTransform().Position();
                const Quaternion q = o->GetTransform().Rotation();
                ASSERT_TRUE(std::isfinite(p.x + p.y + p.z + q.x + q.y + q.z + q.w))
                    << o->Name() << " at frame " << f;
            }
        }
        Log::RemoveSink(sink);
        if (!c.warned) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(std::string("Odd: ") + c.warned), std::string::npos) << lines.front();
        EXPECT_NE(lines.front().find("keeping"), std::string::npos) << lines.front();
    }
}

TEST(PhysicsRuntimesTest, TwoRuntimesKeepTheirOwnWorlds) {
    Runtime a, b;
    PhysicsWorld::Of(a).SetGravity({0, -1, 0});
    PhysicsWorld::Of(b).SetGravity({0, -20, 0});
    Rigidbody* ra = a.CreateObject("Body")->AddComponent<Rigidbody>();
    Rigidbody* rb = b.CreateObject("Body")->AddComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) {
        a.Frame(0.02);
        b.Frame(0.02);
    }
    EXPECT_EQ(PhysicsWorld::Of(a).Rigidbodies(), std::vector<Rigidbody*>{ra});
    EXPECT_EQ(ra->Position().y, FallAlone(-1));
    EXPECT_EQ(rb->Position().y, FallAlone(-20));
}

}  // namespace
