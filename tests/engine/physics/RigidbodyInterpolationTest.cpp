#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/JsonMapper.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

constexpr double STEP = 0.02;

// Reads its object's pose in every hook a script has, to show that none of them sees a drawn pose.
struct Watcher : Component {
    std::function<void(const char*, const Vector3&)> seen;
    void Update() override { seen("Update", GetTransform().Position()); }
    void LateUpdate() override { seen("LateUpdate", GetTransform().Position()); }
    void FixedUpdate() override { seen("FixedUpdate", GetTransform().Position()); }
};

// Carries a kinematic body along x at a constant speed from its fixed-step hook.
struct Carrier : Component {
    float speed = 1;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        rb->SetPosition(rb->Position() + Vector3(speed * float(STEP), 0, 0));
    }
};

struct Touches : Component, CollisionListener {
    int count = 0;
    void OnCollisionEnter(const Collision&) override { ++count; }
};

// A runtime whose render hook records where its gliders are drawn.
struct Rig {
    Rig() {
        RegisterPhysicsTypes();
        rt.GetClock().SetFixedDeltaTime(STEP);
        rt.SetRenderHook([this] {
            for (Glide& g : gliders)
                g.drawn.push_back({g.body->GetTransform().Position(), g.body->GetTransform().Rotation()});
        });
    }
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    struct Glide {
        Rigidbody* body;
        std::vector<Pose> drawn;
    };
    // A body gliding along +x at 1 unit per second, spinning about y at 1 radian per second.
    Rigidbody* Glider(RigidbodyInterpolation mode) {
        auto* rb = rt.CreateObject("Glider")->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->SetInterpolation(mode);
        rb->SetVelocity({1, 0, 0});
        rb->SetAngularVelocity({0, 1, 0});
        gliders.push_back({rb, {}});
        return rb;
    }
    std::vector<Pose>& Drawn(size_t i = 0) { return gliders[i].drawn; }

    Runtime rt;
    std::vector<Glide> gliders;
};

// A body is drawn where physics had it one step before scene time, whatever the frame rate: between
// its last two physics poses by the fraction of a step the frame has run past the last one. Scripts
// and the world keep the physics pose.
TEST(RigidbodyInterpolationTest, DrawnOneStepBehindSceneTimeAtAnyFrameRate) {
    struct Case {
        double frame;
        bool interpolate;
    };
    const Case cases[] = {{1.0 / 30, true}, {1.0 / 60, true},  {1.0 / 24, true}, {0.05, true},
                          {0.01, true},     {1.0 / 30, false}, {0.05, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << (c.interpolate ? " interpolated" : " not"));
        Rig rig;
        Rigidbody* rb =
            rig.Glider(c.interpolate ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
        for (int f = 1; f <= 60; ++f) {
            rig.rt.Frame(c.frame);
            const Clock& clock = rig.rt.GetClock();
            const double physics = clock.FixedTime();  // how long the body has been stepped
            const Rig::Pose& p = rig.Drawn().back();
            // Between frames the object holds the physics pose, as scripts see it.
            ASSERT_EQ(rb->GetTransform().Position().x, rb->Position().x) << "frame " << f;
            ASSERT_NEAR(rb->Position().x, physics, 1e-5) << "frame " << f;
            if (!c.interpolate) {
                ASSERT_EQ(p.position.x, rb->Position().x) << "frame " << f;
                ASSERT_EQ(p.rotation, rb->Rotation()) << "frame " << f;
                continue;
            }
            const double fraction = clock.FixedStepFraction();
            const double behind = clock.FrameTime() - STEP;
            if (physics < STEP) continue;
            ASSERT_NEAR(p.position.x, physics - STEP + fraction * STEP, 1e-5) << "frame " << f;
            ASSERT_NEAR(p.position.x, behind, 1e-5) << "frame " << f;
            // Turned as far as the body had turned by then, on the way to its physics rotation.
            constexpr double DEGREES = 57.29577951308232;
            ASSERT_NEAR(Quaternion::Angle(Quaternion::Identity(), p.rotation), behind * DEGREES, 0.1)
                << "frame " << f;
            ASSERT_NEAR(Quaternion::Angle(p.rotation, rb->Rotation()), (1 - fraction) * STEP * DEGREES, 0.1)
                << "frame " << f;
        }
    }
}

TEST(RigidbodyInterpolationTest, ScriptsInEveryHookSeeThePhysicsPose) {
    Rig rig;
    Rigidbody* rb = rig.Glider(RigidbodyInterpolation::Interpolate);
    auto* watcher = rb->GetSceneObject().AddComponent<Watcher>();
    int checks = 0;
    watcher->seen = [&](const char* hook, const Vector3& p) {
        ++checks;
        EXPECT_EQ(p.x, rb->Position().x) << hook;
    };
    int differed = 0;
    for (int f = 0; f < 40; ++f) {
        rig.rt.Frame(1.0 / 30);
        EXPECT_EQ(rb->GetTransform().Position().x, rb->Position().x);
        differed += rig.Drawn().back().position.x != rb->Position().x;
    }
    EXPECT_GT(checks, 100);
    EXPECT_GT(differed, 30) << "the drawn pose was the physics one, so nothing was shown";
    // Drawing that fails still leaves the physics pose behind.
    rig.rt.SetRenderHook([] { throw std::runtime_error("no context"); });
    EXPECT_THROW(rig.rt.Frame(1.0 / 30), std::runtime_error);
    EXPECT_EQ(rb->GetTransform().Position().x, rb->Position().x);
}

// Moving a body to a new place is drawn there at once, and the drawing goes on from there: no frame
// shows it part of the way across the jump. A body carried in fixed steps is drawn moving, though.
TEST(RigidbodyInterpolationTest, AJumpIsDrawnAtOnceAndNeverSmearedAcross) {
    // Jumps once, in the hook the case names.
    struct Jumper : Component {
        std::function<void()> fixed, update;
        void FixedUpdate() override {
            if (fixed) std::exchange(fixed, nullptr)();
        }
        void Update() override {
            if (update) std::exchange(update, nullptr)();
        }
    };
    struct Case {
        const char* name;
        bool object;  // the object's transform moved, else the body's pose set
        bool inFixedStep;
    };
    const Case cases[] = {{"object moved in Update", true, false},
                          {"body set in Update", false, false},
                          {"object moved in FixedUpdate", true, true}};
    const Vector3 to(100, 0, 0);
    // At 60 frames some have no step and the rest one, so the step after the jump is drawn from.
    for (const double frame : {1.0 / 60, 1.0 / 30})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at frames of " << frame << " s");
            Rig rig;
            Rigidbody* rb = rig.Glider(RigidbodyInterpolation::Interpolate);
            auto* jumper = rb->GetSceneObject().AddComponent<Jumper>();
            for (int f = 0; f < 11; ++f) rig.rt.Frame(frame);
            ASSERT_LT(rig.Drawn().back().position.x, 1.0f);
            auto jump = [&] {
                if (c.object)
                    rb->GetTransform().SetPosition(to);
                else
                    rb->SetPosition(to);
            };
            (c.inFixedStep ? jumper->fixed : jumper->update) = jump;
            const size_t before = rig.Drawn().size();
            for (int f = 0; f < 10; ++f) rig.rt.Frame(frame);
            if (!c.inFixedStep) {
                EXPECT_EQ(rig.Drawn()[before].position.x, 100.0f);
            }
            for (size_t i = before; i < rig.Drawn().size(); ++i)
                EXPECT_GE(rig.Drawn()[i].position.x, 100.0f) << "frame " << i - before;
            const double lag = (1 - rig.rt.GetClock().FixedStepFraction()) * STEP;
            EXPECT_NEAR(rig.Drawn().back().position.x, rb->Position().x - lag,
                        1e-4);  // gliding on from there
        }
}

// A kinematic body carried by its fixed-step hook is drawn as evenly as a simulated one, and letting
// it go (or taking it back) does not make the drawing jump.
TEST(RigidbodyInterpolationTest, KinematicCarryAndTheSwitchesStayEven) {
    Rig rig;
    Rigidbody* rb = rig.Glider(RigidbodyInterpolation::Interpolate);
    rb->SetKinematic(true);
    auto* carrier = rb->GetSceneObject().AddComponent<Carrier>();
    for (int f = 0; f < 30; ++f) {
        rig.rt.Frame(1.0 / 30);
        if (f == 10) {
            carrier->SetEnabled(false);
            rb->SetKinematic(false);
            rb->SetVelocity({1, 0, 0});
        }
        if (f == 20) {
            rb->SetKinematic(true);
            carrier->SetEnabled(true);
        }
    }
    const std::vector<Rig::Pose>& drawn = rig.Drawn();
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i].position.x - drawn[i - 1].position.x, 1.0f / 30, 1e-4) << "frame " << i;
}

// Drawing never feeds back: the same scene with and without interpolation steps bit for bit alike,
// with the same contacts.
TEST(RigidbodyInterpolationTest, InterpolationChangesNothingButTheDrawing) {
    RegisterPhysicsTypes();
    auto run = [&](RigidbodyInterpolation mode, std::vector<Vector3>& poses, int& touches) {
        Runtime r;
        r.GetClock().SetFixedDeltaTime(STEP);
        r.SetRenderHook([] {});
        SceneObject* floor = r.CreateObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<Rigidbody*> balls;
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = r.CreateObject("Ball");
            o->GetTransform().SetPosition({0.3f * float(i), 1.0f + 1.2f * float(i), 0.1f * float(i)});
            o->AddComponent<SphereCollider>()->SetRadius(0.5f);
            o->AddComponent<Touches>();
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetInterpolation(mode);
            balls.push_back(rb);
        }
        for (int f = 0; f < 150; ++f) {
            if (f == 40) balls[1]->SetKinematic(true);
            if (f == 60) balls[1]->SetKinematic(false);
            if (f == 80) balls[2]->GetTransform().SetPosition({5, 3, 0});
            r.Frame(1.0 / 30);
            for (Rigidbody* rb : balls) poses.push_back(rb->GetTransform().Position());
        }
        for (Rigidbody* rb : balls) touches += rb->GetComponent<Touches>()->count;
    };
    std::vector<Vector3> plain, interpolated;
    int plainTouches = 0, interpolatedTouches = 0;
    run(RigidbodyInterpolation::None, plain, plainTouches);
    run(RigidbodyInterpolation::Interpolate, interpolated, interpolatedTouches);
    ASSERT_EQ(plain.size(), interpolated.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i].x, interpolated[i].x) << i;
        ASSERT_EQ(plain[i].y, interpolated[i].y) << i;
        ASSERT_EQ(plain[i].z, interpolated[i].z) << i;
    }
    EXPECT_GE(plainTouches, 4);
    EXPECT_EQ(plainTouches, interpolatedTouches);
}

// Off unless a package asks for it by name; a name it does not know is an error naming the field.
TEST(RigidbodyInterpolationTest, PackagesNameTheMode) {
    Rig rig;
    auto* rb = rig.rt.CreateObject("Body")->AddComponent<Rigidbody>();
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::None);
    FromJsonOverwrite(R"({"_interpolation": "Interpolate"})", *rb);
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
    try {
        FromJsonOverwrite(R"({"_interpolation": "Smooth"})", *rb);
        ADD_FAILURE() << "an unknown mode was taken";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("_interpolation"), std::string::npos) << e.what();
    }
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
}

}  // namespace
