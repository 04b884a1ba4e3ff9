/*
 * Exercises the built-in steering forces one at a time by calling CalculateForce on hand-placed
 * boids and comparing the result with vectors worked out by hand. Flock, align and avoid look up
 * neighbours through a simulator, so boids must be added to it before a force is asked for. Propel
 * and walls need only the settings and the boid itself. No step is run here; the last test checks
 * ShouldApply, which decides from the switches whether a force takes part.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "boids/AlignForce.h"
#include "boids/AvoidForce.h"
#include "boids/BoidSimulator.h"
#include "boids/FlockForce.h"
#include "boids/PropelForce.h"
#include "boids/WallsForce.h"
#include "engine/core/Random.h"
#include "tests/boids/TestBoids.h"

namespace ambient {
namespace {

using testing::PointBoid;

// The members depend on each other in declaration order: the simulator takes the settings, and the
// forces take raw pointers to both, so those two must stay declared first to be built first and
// destroyed last.
struct NeighbourForces : ::testing::Test {
    std::shared_ptr<BoidSettings> settings = std::make_shared<BoidSettings>();
    BoidSimulator simulator{settings};
    FlockForce flock{&simulator, settings.get()};
    AlignForce align{&simulator, settings.get()};
    AvoidForce avoid{&simulator, settings.get()};
    void SetUp() override {
        settings->FlockEnabled = settings->AlignEnabled = settings->AvoidEnabled = true;
        settings->FlockRadius = settings->AlignRadius = settings->AvoidRadius = 5;
        // Three different powers make a force that reads another one's power fail.
        settings->FlockPower = 2;
        settings->AlignPower = 3;
        settings->AvoidPower = 4;
    }
};

// The tolerance is absolute and per component, and what names the force in the failure message.
void ExpectVector(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// The boid is registered, so a search around it finds at least itself at distance 0, which must
// not count as a neighbour. Its velocity is non-zero on purpose: a force that still subtracted it
// would give (-2, -4) for flock instead of zero.
TEST_F(NeighbourForces, ABoidAloneInItsRadiusFeelsNothing) {
    PointBoid alone({0, 0}, {1, 2}), far({5.01f, 0}, {9, 9});
    simulator.AddBoid(&alone);
    simulator.AddBoid(&far);
    ExpectVector(flock.CalculateForce(alone), {0, 0}, "flock");
    ExpectVector(align.CalculateForce(alone), {0, 0}, "align");
    ExpectVector(avoid.CalculateForce(alone), {0, 0}, "avoid");
}

TEST_F(NeighbourForces, TwoBoidsOnOneSpotFlockAndAlignButDoNotAvoid) {
    PointBoid a({1, 1}, {1, 0}), b({1, 1}, {0, 3});
    simulator.AddBoid(&a);
    simulator.AddBoid(&b);
    // A neighbour at distance 0 offers no direction to flee. The whole force is then zero, not (0
    // - V) × AvoidPower, which would be (-4, 0).
    ExpectVector(avoid.CalculateForce(a), {0, 0}, "avoid");
    ExpectVector(flock.CalculateForce(a), Vector2(-1, 0) * 2, "flock is -V × FlockPower");
    // Align needs no direction between the boids, so the shared spot changes nothing: (-1, 3) × 3
    // = (-3, 9).
    ExpectVector(align.CalculateForce(a), (Vector2(0, 3) - Vector2(1, 0)) * 3, "align");
}

TEST_F(NeighbourForces, FormulasOverTwoNeighbours) {
    PointBoid self({0, 0}, {1, 0}), left({-2, 0}, {0, 2}), up({0, 1}, {2, 0});
    for (PointBoid* b : {&self, &left, &up}) simulator.AddBoid(b);
    // centre (-1, 0.5); desired = normalise(centre) × MaximumSpeed 100
    const Vector2 centre(-1, 0.5f);
    ExpectVector(flock.CalculateForce(self), (centre / centre.Magnitude() * 100 - Vector2(1, 0)) * 2,
                 "flock");
    // The mean of (0, 2) and (2, 0) is (1, 1). The boid's own velocity stays out of it; counting
    // it would give (1, 2/3).
    ExpectVector(align.CalculateForce(self), (Vector2(1, 1) - Vector2(1, 0)) * 3, "align");
    // (2, 0) / 4 + (0, -1) / 1, not divided by the count
    ExpectVector(avoid.CalculateForce(self), (Vector2(0.5f, -1) - Vector2(1, 0)) * 4, "avoid");
}

TEST(PropelForce, PushesBelowAndBrakesAboveTheBandOnlyStrictly) {
    BoidSettings s;
    s.PropelEnabled = true;
    s.PropelPositivePower = 3;
    s.PropelNegativePower = 7;
    PropelForce propel(&s);
    struct Case {
        Vector2 velocity;
        Vector2 expected;
    } cases[] = {
        {{2, 0}, {0, 0}},   // exactly MinimumSpeed
        {{0, 5}, {0, 0}},   // exactly MaximumSpeed
        {{3, 4}, {0, 0}},   // |v| = 5, inside
        {{1, 0}, {3, 0}},   // slow: push along
        {{0, 6}, {0, -7}},  // fast: brake against
    };
    for (const Case& c : cases) {
        PointBoid b({0, 0}, c.velocity);
        // The speed band belongs to the boid, not to the settings. Outside it the force is the
        // unit direction times the power, however far the speed is off: speed 1 gives (1, 0) × 3,
        // speed 6 gives (0, 1) × -7.
        b.minimumSpeed = 2;
        b.maximumSpeed = 5;
        ExpectVector(propel.CalculateForce(b), c.expected, "propel");
    }
}

TEST(PropelForce, ABoidAtRestIsPushedInSomeDirection) {
    BoidSettings s;
    s.PropelPositivePower = 3;
    PropelForce propel(&s);
    PointBoid still;
    still.minimumSpeed = 1;
    // A fixed seed makes the random directions, and so the count below, repeatable.
    Random::InitState(42);
    int pushed = 0;
    for (int i = 0; i < 50; ++i) {
        const Vector2 f = propel.CalculateForce(still);
        const float length = f.Magnitude();
        // A draw may come out as no push at all, but any push must have the full
        // PropelPositivePower.
        EXPECT_TRUE(length == 0 || std::fabs(length - 3) < 1e-5f) << length;
        pushed += length > 0;
    }
    // Up to nine zero results in 50 are tolerated.
    EXPECT_GT(pushed, 40);
}

// Each axis is handled by itself: distance beyond the edge / padding, capped at 1, times the
// power, pointing inwards. At y = 21.5 that is 1.5 / 2 × 6 = 4.5 downwards; at x = -3 the ratio
// 1.5 is capped, giving 6.
TEST(WallsForce, RampsFromTheEdgeToFullPowerAtThePadding) {
    BoidSettings s;
    s.WallsEnabled = true;
    s.Bounds = Rect(0, 0, 10, 20);
    s.WallsPadding = 2;
    s.WallsPower = 6;
    WallsForce walls(&s);
    struct Case {
        Vector2 position;
        Vector2 expected;
    } cases[] = {
        {{5, 5}, {0, 0}},                         // inside
        {{0, 20}, {0, 0}},                        // exactly on the edges
        {{10, 0}, {0, 0}},    {{-1, 5}, {3, 0}},  // half the padding beyond the left edge
        {{11, 5}, {-3, 0}},   {{5, 21.5f}, {0, -4.5f}},
        {{-3, -3}, {6, 6}},  // beyond a corner by more than the padding
        {{13, 23}, {-6, -6}}, {{-30, 40}, {6, -6}},
    };
    for (const Case& c : cases)
        ExpectVector(walls.CalculateForce(PointBoid(c.position)), c.expected, "walls");
}

// Without padding the ramp's ratio is 0 / 0 on the edge, and a NaN would fail the comparison. Just
// outside, any distance already means full power.
TEST(WallsForce, NoPaddingOnTheEdgeIsNotNaN) {
    BoidSettings s;
    s.Bounds = Rect(0, 0, 10, 10);
    s.WallsPower = 6;
    WallsForce walls(&s);
    ExpectVector(walls.CalculateForce(PointBoid({0, 5})), {0, 0}, "on the edge");
    ExpectVector(walls.CalculateForce(PointBoid({-0.1f, 5})), {6, 0}, "just outside");
}

// Each switch alone turns on exactly its own force (in installation order), read live.
TEST(BuiltInForces, EachSwitchTurnsOnItsOwnForceOnly) {
    auto s = std::make_shared<BoidSettings>();
    BoidSimulator sim(s);
    // The order must match that of Forces(), since the index k picks both the switch and the
    // force.
    bool BoidSettings::*const switches[] = {&BoidSettings::FlockEnabled, &BoidSettings::AlignEnabled,
                                            &BoidSettings::AvoidEnabled, &BoidSettings::PropelEnabled,
                                            &BoidSettings::WallsEnabled};
    PointBoid b;
    for (IBoidForce* f : sim.Forces()) EXPECT_FALSE(f->ShouldApply(b));
    for (size_t on = 0; on < 5; ++on) {
        // Sets switch number on and clears the others, so nothing carries over from the round
        // before.
        for (size_t k = 0; k < 5; ++k) (*s).*switches[k] = k == on;
        for (size_t k = 0; k < 5; ++k) EXPECT_EQ(sim.Forces()[k]->ShouldApply(b), k == on) << on << " " << k;
    }
}

}  // namespace
}  // namespace ambient
