#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EffectsFixtures.h"
#include "RenderTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "radar/motion/TrackCenter.h"
#include "scenes/effects/LeafParticles.h"
#include "scenes/effects/SceneControllerLeaves.h"
#include "scenes/effects/SceneControllerLeavesClose.h"
#include "scenes/effects/WindManager.h"

using namespace ambient;
using effectstest::DT;
using effectstest::EffectsRig;

namespace {

class WindTest : public ::testing::Test {
protected:
    Rigidbody* Body(const char* name, bool kinematic = false) {
        auto* b = rig.rt.CreateObject(name)->AddComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetAngularDrag(0);
        b->SetKinematic(kinematic);
        return b;
    }
    WindManager* Wind(float force) {
        auto* w = rig.rt.CreateObject("Wind")->AddComponent<WindManager>();
        w->windDirection = Vector3(1, 1, 0);
        w->windForceLeftRight = force;
        return w;
    }
    EffectsRig rig;
};

// Winds of magnitude 1 or less are no wind: nothing moves, the value drops to 0 and the next gust
// will spin the bodies again.
TEST_F(WindTest, CalmWindMovesNothingAndRearmsTheSpin) {
    for (float calm : {-1.0f, -0.5f, 0.0f, 0.99f, 1.0f}) {
        EffectsRig fresh;
        auto* body = fresh.rt.CreateObject("Leaf")->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* wind = fresh.rt.CreateObject("Wind")->AddComponent<WindManager>();
        wind->windForceLeftRight = calm;
        wind->windForceJustStarted = false;
        fresh.Frames(2);
        EXPECT_EQ(wind->windForceLeftRight, 0.0f) << calm;
        EXPECT_TRUE(wind->windForceJustStarted) << calm;
        EXPECT_EQ(body->Velocity(), Vector3(0, 0, 0)) << calm;
        EXPECT_EQ(body->AngularVelocity(), Vector3(0, 0, 0)) << calm;
    }
}

// A gust pushes every simulated body sideways and up and spins each once, at its start; a strong
// gust (3 or more) spins the other way round. Kinematic bodies are left alone.
TEST_F(WindTest, GustPushesSimulatedBodiesAndSpinsThemOnlyAtItsStart) {
    Rigidbody* a = Body("A");
    Rigidbody* b = Body("B");
    Rigidbody* fixed = Body("Fixed", true);
    WindManager* wind = Wind(5);
    rig.Frames(1);
    for (Rigidbody* body : {a, b}) {
        EXPECT_NEAR(body->Velocity().x, 5 * DT, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, 2.5f * DT, 1e-4f);  // |5 × 0.5|
        EXPECT_LE(body->AngularVelocity().y, 0.0f);         // strong gust: negative spin
    }
    EXPECT_EQ(fixed->Velocity(), Vector3(0, 0, 0));
    EXPECT_FALSE(wind->windForceJustStarted);
    EXPECT_FLOAT_EQ(wind->windForceUp, 2.5f);
    const Vector3 spin = a->AngularVelocity();
    rig.Frames(3);
    EXPECT_EQ(a->AngularVelocity(), spin);  // no further torque while the gust lasts

    wind->windForceLeftRight = 0;  // calm, then a gentle gust from the other side
    rig.Frames(1);
    wind->windForceLeftRight = 2;
    a->SetAngularVelocity(Vector3(0, 0, 0));
    const float vy = a->Velocity().y;
    rig.Frames(1);
    EXPECT_GE(a->AngularVelocity().y, 0.0f);
    EXPECT_NEAR(a->Velocity().y, vy + 1.0f * DT, 1e-4f);  // the up-force is |2 × 0.5|
}

// Bodies found each step by default; with the cache, only the bodies there were before the first
// frame.
TEST_F(WindTest, LateBodiesAreBlownOnlyWhenLookedUpEachStep) {
    for (bool dynamic : {true, false}) {
        EffectsRig fresh;
        auto* wind = fresh.rt.CreateObject("Wind")->AddComponent<WindManager>();
        wind->windForceLeftRight = 4;
        wind->dynamicRigidbodies = dynamic;
        fresh.Frames(1);
        auto* late = fresh.rt.CreateObject("Late")->AddComponent<Rigidbody>();
        late->SetUseGravity(false);
        fresh.Frames(2);
        EXPECT_EQ(late->Velocity().x > 0, dynamic);
    }
}

class LeavesCloseTest : public ::testing::Test {
protected:
    // A plane at (0, 9, 2) with the given local vertices and a controller of `count` bare leaves.
    SceneControllerLeavesClose* Controller(std::vector<Vector3> vertices, int count) {
        test::Context();  // the plane's renderer makes its material
        SceneObject* plane = rig.rt.CreateObject("Plane");
        plane->GetTransform().SetPosition(Vector3(0, 9, 2));
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        plane->AddComponent<MeshRenderer>()->SetMesh(mesh);
        leaf = rig.rt.CreateTemplate("Leaf");
        SceneObject* o = rig.rt.CreateObject("Leaves");
        rig.rt.BeginAwakeBatch();
        auto* c = o->AddComponent<SceneControllerLeavesClose>();
        c->prefabToSpawn = leaf;
        c->numberOfPrefabs = count;
        c->planeTransform = plane;
        c->xBoundary = 10;
        c->RespawnHeight = 6;
        c->respawnZLength = 0.5f;
        c->positionMapper = rig.mapper;
        rig.rt.EndAwakeBatch();
        rig.Frames(1);
        return c;
    }
    EffectsRig rig;
    SceneObject* leaf = nullptr;
};

TEST_F(LeavesCloseTest, LeavesStartOnThePlaneVerticesTurnedByWholeDegrees) {
    const std::vector<Vector3> vertices{{-3, 0, 0}, {4, -1, 0.5f}, {0, -2, -0.5f}};
    SceneControllerLeavesClose* c = Controller(vertices, 12);
    ASSERT_EQ(c->Leaves().size(), 12u);
    for (const auto& l : c->Leaves()) {
        const Vector3 p = l->GetTransform().Position();
        bool onVertex = false;
        for (const Vector3& v : vertices) onVertex |= (p - (v + Vector3(0, 9, 2))).Magnitude() < 1e-4f;
        EXPECT_TRUE(onVertex) << p.x << ", " << p.y;
        const Vector3 e = l->GetTransform().Rotation().EulerAngles();
        for (float a : {e.x, e.y, e.z}) EXPECT_NEAR(a, std::round(a), 0.02f);
    }
}

// A billion leaves (a typing error in a package) would hang the load making bodies.
TEST_F(LeavesCloseTest, LeavesBeyondAnySceneAreCutWithAWarning) {
    SceneControllerLeavesClose* c = Controller({{0, 0, 0}}, 2147483647);
    EXPECT_EQ(c->Leaves().size(), size_t(SceneControllerLeavesClose::MAX_LEAVES));
    EXPECT_EQ(rig.log.Count("numberOfPrefabs 2147483647 is more than 1024"), 1u);
}

// A plane without vertices (or no plane mesh at all) spawns nothing and says why, once.
TEST_F(LeavesCloseTest, PlaneWithoutVerticesSpawnsNothing) {
    SceneControllerLeavesClose* c = Controller({}, 5);
    EXPECT_TRUE(c->Leaves().empty());
    EXPECT_EQ(rig.log.Count("no mesh vertices"), 1u);
    rig.Frames(3);
    EXPECT_EQ(rig.log.Count("no mesh vertices"), 1u);
}

// Leaves leaving a side come back on the other; leaves through the floor (y < -10) come back on
// the right at the respawn height; leaves above it come back between it and the plane.
TEST_F(LeavesCloseTest, LeavesAreRecycledAtTheBounds) {
    struct Case {
        Vector3 at;
        bool moved;
        float x;
        bool atRespawnHeight;
    };
    const std::vector<Case> cases{
        {{10.5f, 0, 0}, true, -10, true},   // out on the right, below the respawn height
        {{-10.5f, 8, 0}, true, 10, false},  // out on the left, above it
        {{0, -10.5f, 0}, true, 10, true},   // through the floor
        {{3, -9.9f, 0}, false, 3, false},   // still inside
        {{10, 7, 0}, false, 10, false},     // on the bound itself
    };
    SceneControllerLeavesClose* c = Controller({{0, 0, 0}}, static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) c->Leaves()[i]->GetTransform().SetPosition(cases[i].at);
    rig.Frames(1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Vector3 p = c->Leaves()[i]->GetTransform().Position();
        SCOPED_TRACE(i);
        EXPECT_EQ(p.x, cases[i].x);
        if (!cases[i].moved) {
            EXPECT_EQ(p, cases[i].at);
            continue;
        }
        if (cases[i].atRespawnHeight) {
            EXPECT_EQ(p.y, 6.0f);
        } else {
            EXPECT_GE(p.y, 6.0f);
            EXPECT_LE(p.y, 9.0f);
        }
        EXPECT_GE(p.z, 1.5f);
        EXPECT_LE(p.z, 2.5f);
    }
}

// The wind follows the viewer's sideways steps (measured over two frames), is capped, and dies down
// at WindWindDownSpeed per second while the viewer stands still.
TEST_F(LeavesCloseTest, WindFollowsTheWalkerAndDecaysWhileTheyStandStill) {
    SceneControllerLeavesClose* c = Controller({{0, 0, 0}}, 0);
    auto* wind = rig.rt.CreateObject("Wind")->AddComponent<WindManager>();
    c->LeafWindManager = wind;
    c->WindSpeedMaxDelta = 6;
    c->WindWindDownSpeed = 0.8f;
    // Walking right at 1 m/s, a radar frame every 5 frames (10 Hz).
    float x = -1.5f;
    float most = 0;
    for (int i = 0; i < 30; ++i, x += 0.1f) {
        rig.Person(x, 5, 1);
        most = std::max(most, c->currentValue);
        EXPECT_EQ(wind->windForceLeftRight, c->currentValue);
        EXPECT_LE(std::fabs(c->currentValue), 6.0f);
    }
    EXPECT_GT(most, 1.0f);
    EXPECT_EQ(c->WindText().substr(0, 6), "Wind: ");
    EXPECT_EQ(c->PosText().substr(0, 5), "Pos: ");

    // Standing: once the tracked point has settled the wind loses 0.8 × dt of itself each frame
    // (after the step's own small change).
    int decaying = 0;
    float previous = c->currentValue;
    for (int i = 0; i < 500; ++i) {
        rig.Person(x, 1);
        const float d = 1.5f * c->xPosDelta;
        if (std::fabs(d) < 0.01f) {
            EXPECT_NEAR(c->currentValue, (previous + d * 6) * (1 - 0.8f * DT), 1e-5f) << i;
            ++decaying;
        }
        previous = c->currentValue;
    }
    EXPECT_GT(decaying, 400);
    EXPECT_LT(std::fabs(c->currentValue), 0.1f * most);

    for (int i = 0; i < 30; ++i, x -= 0.1f) rig.Person(x, 5, -1);  // and back to the left
    EXPECT_LT(c->currentValue, -1.0f);
}

// The side scene: the wind is ten times the viewer's world x, on the bodies and the far leaves.
TEST(LeavesSideTest, WindIsWhereTheViewerStands) {
    EffectsRig rig;
    rig.mapper->scalePoint = Vector2(2, 1);
    rig.mapper->GetTransform().SetPosition(Vector3(-1, 0, 0));
    auto* track = rig.rt.CreateObject("Track")->AddComponent<TrackCenter>();
    track->positionMapper = rig.mapper;
    auto* wind = rig.rt.CreateObject("Wind")->AddComponent<WindManager>();
    SceneObject* far = rig.rt.CreateObject("Far");
    auto* ps = far->AddComponent<ParticleSystem>();
    auto* leaves = far->AddComponent<LeafParticles>();
    leaves->LeavesPS = ps;
    leaves->ForceMultiplier = 0.25f;
    SceneObject* o = rig.rt.CreateObject("Controller");
    rig.rt.BeginAwakeBatch();
    auto* c = o->AddComponent<SceneControllerLeaves>();
    c->LeafWindManager = wind;
    c->BackgroundLeaves = leaves;
    c->trackCenter = track;
    rig.rt.EndAwakeBatch();
    for (float x : {1.2f, -1.0f}) {
        rig.Person(x, 60);
        const float f = 10 * track->GetNewPos().x;
        EXPECT_GT(std::fabs(f), 1.0f) << x;
        EXPECT_EQ(f > 0, x > 0);
        // The wind manager may have zeroed a calm value since; a gust is kept as it was set.
        EXPECT_EQ(wind->windForceLeftRight, f);
        EXPECT_EQ(ps->ForceOverLifetime(), Vector3(0.25f * f, 0, 0));
        EXPECT_EQ(ps->RendererPivot(), Vector3(2, 0, 0));
    }
}

}  // namespace
