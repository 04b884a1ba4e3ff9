/*
 * Checks butterfly flight at two levels: the pure rules for ratios, phases and flap depth, and
 * whole flights in which a body glides, lands, idles and is startled off again. Tests build one
 * butterfly on the rig, adjust its settings in place, then run frames or call a single step such
 * as ShouldFlap or Rotate directly. Landing needs both a target within reach and CanLand set, so
 * tests leave CanLand off for as long as they want the butterfly to stay in the air.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ButterflyFixtures.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "scenes/butterflies/ButterflyMovement.h"

using namespace ambient;
using butterflytest::FLIGHT;
using State = ButterflyMovement::State;

namespace {

constexpr float DT = 1.0f / 30.0f;

class MovementTest : public ::testing::Test {
protected:
    butterflytest::GardenRig r;

    // The body and the movement sit on the same object, and the movement finds the body by that
    // name. Tests that compare heights turn gravity off, so that the body does not sink while
    // frames run. The bool is formatted as true or false, which is valid JSON as it stands.
    ButterflyMovement* Make(const std::string& name, Vector3 at, std::string_view flight = FLIGHT,
                            bool gravity = true) {
        SceneObject* o = r.Make(name);
        o->GetTransform().SetPosition(at);
        r.Add<Rigidbody>(o, fmt::format(R"({{"_useGravity": {}, "_drag": 2}})", gravity));
        return r.Add<ButterflyMovement>(
            o,
            fmt::format(R"({{"_rigidbody": {{"object": "{}", "component": "Rigidbody"}}, "_settings": {}}})",
                        name, flight));
    }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

}  // namespace

// A positive divisor divides without clamping, so 3 / 2 stays 1.5; otherwise only the sign of the
// numerator is left, and 0 stays 0. A phase is elapsed time over duration, (1.5 - 1.0) / 2 = 0.25.
// A duration that is zero, negative or NaN counts as finished, so no caller waits for a phase that
// cannot end.
TEST(ButterflyMovementRules, RatiosAndPhasesSaturateWhereTheDivisorIsNotPositive) {
    struct Case {
        float n, d, ratio;
    } cases[] = {{3, 2, 1.5f}, {-3, 2, -1.5f}, {3, 0, 1},      {-3, 0, -1},
                 {0, 0, 0},    {2, -1, 1},     {-0.5f, -4, -1}};
    for (const Case& c : cases) EXPECT_EQ(ButterflyMovement::Ratio(c.n, c.d), c.ratio) << c.n << " / " << c.d;
    EXPECT_FLOAT_EQ(ButterflyMovement::Phase(1.5, 1.0, 2.0f), 0.25f);
    EXPECT_EQ(ButterflyMovement::Phase(0.5, 1.0, 2.0f), 0.0f) << "raised to 0 before its start";
    EXPECT_EQ(ButterflyMovement::Phase(1.0, 1.0, 0.0f), 1.0f) << "a phase of no length is over";
    EXPECT_EQ(ButterflyMovement::Phase(1.0, 1.0, -1.0f), 1.0f);
    EXPECT_EQ(ButterflyMovement::Phase(1.0, 1.0, std::nanf("")), 1.0f);
    EXPECT_EQ(ButterflyMovement::WingPositionToLowerPosition(-3.0f), 0.0f);
    EXPECT_EQ(ButterflyMovement::WingPositionToLowerPosition(0.0f), 0.5f);
}

TEST_F(MovementTest, FlapDepthFollowsTheHeightDeficit) {
    ButterflyMovement* m = Make("B", Vector3(0, 0, 0), FLIGHT, false);
    r.rt.Frame(DT);
    struct Case {
        float dy, yDistance, depth;
    } cases[] = {{1e-3f, 1, 0.5005f}, {0.5f, 1, 0.75f}, {1, 1, 1}, {4, 1, 1}, {0.2f, 0, 1}, {0.2f, -2, 1}};
    // With the body at height 0, the target's y is the deficit. Depth runs from the least depth of
    // 0.5 to a full beat: a deficit of 0.5 over 1 gives 0.5 + 0.5 * 0.5 = 0.75, and 4 over 1 stops
    // at 1. A distance of 0 or -2 saturates the ratio to 1. The target field is edited directly,
    // so no vertical or random offset is mixed in.
    for (const Case& c : cases) {
        r.Edit(*m, fmt::format(R"({{"_targetPosition": {{"x": 0, "y": {}, "z": 3}}}})", c.dy));
        m->Settings()->YDistanceForMaxFlapDepth = c.yDistance;
        float depth = -1;
        EXPECT_TRUE(m->ShouldFlap(depth));
        EXPECT_NEAR(depth, c.depth, 1e-4f) << "dy " << c.dy << " over " << c.yDistance;
    }
    // A least depth outside a beat (±3e38 from a package) acts as the nearest of none and a full one.
    r.Edit(*m, R"({"_targetPosition": {"x": 0, "y": 0.5, "z": 3}})");
    m->Settings()->YDistanceForMaxFlapDepth = 1;
    const float least = m->Settings()->MinFlapDepth;
    // Half the deficit is used here, so the limits can be told apart: a least depth limited to 1
    // gives 1, and one limited to 0 gives 0 + 1 * 0.5 = 0.5.
    for (const auto& [minDepth, expected] : {std::pair{3e38f, 1.0f}, std::pair{-3e38f, 0.5f}}) {
        m->Settings()->MinFlapDepth = minDepth;
        float depth = -1;
        EXPECT_TRUE(m->ShouldFlap(depth));
        EXPECT_NEAR(depth, expected, 1e-4f) << minDepth;
    }
    m->Settings()->MinFlapDepth = least;
    // Level, at rest, no drift backwards: no beat.
    r.Edit(*m, R"({"_targetPosition": {"x": 0, "y": 0, "z": 3}})");
    // Falling at 0.2 stays below MaxFallSpeed of 0.5 and the body moves forward, so nothing calls
    // for a beat. The -1 in depth shows that ShouldFlap writes 0 even when it returns false.
    m->Body()->SetVelocity(Vector3(0, -0.2f, 0.5f));
    float depth = -1;
    EXPECT_FALSE(m->ShouldFlap(depth));
    EXPECT_EQ(depth, 0.0f);
    m->Body()->SetVelocity(Vector3(0, -0.2f, -0.5f));  // drifting backwards
    EXPECT_TRUE(m->ShouldFlap(depth));
    EXPECT_GE(depth, 0.5f);
}

TEST_F(MovementTest, SteepDescentSteersBehindTheBodyAndATargetOverheadGivesNoHeadingOrBank) {
    ButterflyMovement* m = Make("B", Vector3(0, 5, 0), FLIGHT, false);
    r.rt.Frame(DT);
    m->Settings()->VerticalOffset = 0;
    m->Settings()->RandomOffset = 0;
    // The target lies 5 below but only 0.5 ahead, far steeper than the 35 degrees of
    // MaxApproachAngle. The 55 used below is 90 - 35, and 5 * tan(55°) is about 7.1, which is how
    // far from the body the steering point has to lie.
    m->SetTargetPose({Vector3(0, 0, 0.5f), Quaternion::Identity()});
    m->RandomizeTargetPosition();
    // dy = -y, h = -y·tan(55°): behind a body that faces +z.
    const Vector3 p = m->Body()->Position();
    EXPECT_NEAR(m->TargetPosition().z, p.z - p.y * std::tan(55.0f * 3.14159265f / 180.0f), 0.02f);
    EXPECT_LT(m->TargetPosition().z, p.z - 5.0f);
    EXPECT_NEAR(m->TargetPosition().y, 0.0f, 1e-5f);

    // Straight above the body there is no horizontal direction to steer by, so the wanted heading
    // and bank both become 0. Starting from yaw 90 and roll 20 makes a turn toward them visible in
    // a single call.
    r.Edit(*m, R"({"_targetPosition": {"x": 0, "y": 9, "z": 0}})");
    const Quaternion q = m->Rotate(Quaternion::Euler(0, 90, 20), true);
    const Vector3 e = q.EulerAngles();
    EXPECT_LT(e.y, 90.0f) << "turns toward heading 0";
    EXPECT_LT(e.z, 20.0f) << "banks back toward 0";
    // Wind-up keeps yaw and roll.
    const Vector3 w = m->Rotate(Quaternion::Euler(0, 90, 20), false).EulerAngles();
    EXPECT_NEAR(w.y, 90.0f, 1e-3f);
    EXPECT_NEAR(w.z, 20.0f, 1e-3f);
}

// Every divisor and duration 0 (the record's own defaults): the phases end at once, the ratios
// saturate, and nothing that reaches the animator or the body is ever NaN.
TEST_F(MovementTest, ZeroTuningNeverMakesNaN) {
    // Only an arrival radius, so that it lands.
    ButterflyMovement* m = Make("B", Vector3(0, 1, 0), R"({"LandRadius": 1})");
    m->CanLand = true;
    m->SetTargetPose({Vector3(0, 1, 0.1f), Quaternion::Euler(10, 20, 0)});
    int landings = 0;
    // Ten seconds, with a startle halfway, take the zero durations through landing, rest and
    // take-off. The landings counter adds up frames spent in Idle, so it only proves that the
    // butterfly landed at least once.
    for (int i = 0; i < 300; ++i) {
        r.rt.Frame(DT);
        ASSERT_TRUE(std::isfinite(m->WingPosition()) && std::isfinite(m->LowerPosition())) << "frame " << i;
        ASSERT_TRUE(Finite(m->Body()->Position()) && Finite(m->Body()->Velocity())) << "frame " << i;
        landings += m->CurrentState() == State::Idle;
        if (i == 150) m->Startle();
    }
    EXPECT_GT(landings, 0);
}

TEST_F(MovementTest, ArrivalIsToldEveryGlideStepAndLandsOnlyWhenAllowed) {
    ButterflyMovement* m = Make("B", Vector3(0, 1, 0), FLIGHT, false);
    // A level steering point and a long glide: it glides on inside the radius.
    m->Settings()->VerticalOffset = 0;
    m->Settings()->RandomOffset = 0;
    m->Settings()->MaxGlideDuration = 100;
    m->SetTargetPose({Vector3(0, 1, 0.2f), Quaternion::Euler(-30, 45, 0)});
    int told = 0;
    Subscription s = m->OnArriveAtTarget.Subscribe([&](ButterflyMovement*) { ++told; });
    r.Frames(15, DT);
    // 15 frames of 1/30 s are 0.5 s, or 25 fixed steps of 0.02 s. The target is 0.2 away, inside
    // LandRadius, from the start, so the event repeats on each step and a subscriber has to cope
    // with hearing it many times.
    EXPECT_EQ(told, 25) << "every fixed step of half a second";
    EXPECT_NE(m->CurrentState(), State::Land);
    EXPECT_NE(m->CurrentState(), State::Idle);
    const State flying = m->CurrentState();
    m->Startle();  // in flight: nothing
    EXPECT_EQ(m->CurrentState(), flying);

    m->CanLand = true;
    for (int i = 0; i < 60 && m->CurrentState() != State::Idle; ++i) r.rt.Frame(DT);
    ASSERT_EQ(m->CurrentState(), State::Idle);
    r.Frames(5, DT);
    EXPECT_EQ(m->LowerPosition(), 0.0f);
    EXPECT_TRUE(m->Body()->IsKinematic());
    EXPECT_LT(Vector3::Distance(m->Body()->Position(), Vector3(0, 1, 0.2f)), 1e-4f);
    // Idle follows a moving spot.
    m->SetTargetPose({Vector3(1, 1, 0.2f), Quaternion::Identity()});
    // One frame covers the whole metre: a resting butterfly is placed on its target rather than
    // flown there.
    r.rt.Frame(DT);
    EXPECT_LT(Vector3::Distance(m->Body()->Position(), Vector3(1, 1, 0.2f)), 1e-4f);

    m->Startle();
    EXPECT_EQ(m->CurrentState(), State::Windup);
    EXPECT_FALSE(m->Body()->IsKinematic());
}

// The wings are where the last stroke left them when a landing starts, and the hindwings folded when
// a rest ends: both move on from there, never jumping to the landing's or the stroke's pose in a frame.
TEST_F(MovementTest, LandingAndTakingOffMoveTheWingsOnFromWhereTheyWere) {
    ButterflyMovement* m = Make("B", Vector3(0, 1, 0), FLIGHT, false);
    m->Settings()->VerticalOffset = 0;
    m->Settings()->RandomOffset = 0;
    m->Settings()->MaxGlideDuration = 100;
    // Gliding wings held low, far from where the landing's curve starts (0.5).
    m->Settings()->MinGlideWingPosition = m->Settings()->MaxGlideWingPosition = -0.6f;
    m->SetTargetPose({Vector3(0, 1, 0.2f), Quaternion::Identity()});
    r.Frames(15, DT);
    // The glide must really have brought the wings to -0.6, or the check for a jump below would
    // prove nothing.
    ASSERT_NEAR(m->WingPosition(), -0.6f, 0.05f);

    m->CanLand = true;
    float wing = m->WingPosition(), largest = 0;
    for (int i = 0; i < 60 && m->CurrentState() != State::Idle; ++i) {
        r.rt.Frame(DT);
        largest = std::max(largest, std::fabs(m->WingPosition() - wing));
        wing = m->WingPosition();
    }
    ASSERT_EQ(m->CurrentState(), State::Idle);
    // Going straight from -0.6 to the curve's start at 0.5 would be a step of 1.1 in one frame,
    // well over this limit.
    EXPECT_LT(largest, 0.5f) << "the wings jumped at the landing";
    EXPECT_NEAR(wing, 0.8f, 0.1f) << "and ended where the landing's curve does";

    r.Frames(5, DT);
    ASSERT_EQ(m->LowerPosition(), 0.0f);
    m->Startle();
    r.rt.Frame(DT);
    EXPECT_GT(m->LowerPosition(), 0.0f);
    // A wing position of 0 already maps to a lower position of 0.5, so hindwings set at once to
    // the pose of raised wings would break the 0.4 limit.
    EXPECT_LT(m->LowerPosition(), 0.4f) << "the hindwings jumped at the take-off";
}

TEST_F(MovementTest, ACollisionWithoutAContactIsNotPassedOn) {
    ButterflyMovement* m = Make("B", Vector3(0, 1, 0), FLIGHT, false);
    std::vector<Vector3> normals;
    Subscription s = m->OnCollision.Subscribe([&](Vector3, Vector3 n) { normals.push_back(n); });
    Collision none;  // no contact: zero normal
    m->OnCollisionEnter(none);
    // This one has the same valid normal as the real hit and only its point is NaN, so the count
    // of one is what shows that it was dropped.
    Collision nan;
    nan.normal = Vector3(0, 1, 0);
    nan.point = Vector3(std::nanf(""), 0, 0);
    m->OnCollisionEnter(nan);
    Collision hit;
    hit.point = Vector3(0, 0.9f, 0);
    hit.normal = Vector3(0, 1, 0);
    m->OnCollisionEnter(hit);
    ASSERT_EQ(normals.size(), 1u);
    EXPECT_EQ(normals[0], Vector3(0, 1, 0));
}
