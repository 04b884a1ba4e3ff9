/*
 * Checks how the simulator keeps its boids and forces, answers radius queries and carries out a
 * step. In Update the forces are called boid by boid, the result is limited to MaximumForce and
 * queued, and boids move only once the forces have been taken. Lambda forces feed in known vectors
 * or observe the calls from inside a step. Boids and forces are handed over as raw pointers to
 * locals of the tests. The last test covers filling the settings from JSON and the registration of
 * the component types.
 */
#include "boids/BoidSimulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeindex>
#include <vector>

#include "boids/AlignForce.h"
#include "boids/AvoidForce.h"
#include "boids/BoidsTypes.h"
#include "boids/FlockForce.h"
#include "boids/PropelForce.h"
#include "boids/WallsForce.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/ComponentRegistry.h"
#include "signal/Exceptions.h"
#include "tests/boids/TestBoids.h"

namespace ambient {
namespace {

using testing::LambdaForce;
using testing::PointBoid;

// A simulator whose built-in forces are all switched off (the settings start that way).
struct BoidSimulatorTest : ::testing::Test {
    // Must precede simulator, whose initialiser uses it. Tests may still tune it after
    // construction, because the simulator works on this same object.
    std::shared_ptr<BoidSettings> settings = std::make_shared<BoidSettings>();
    BoidSimulator simulator{settings};
};

// Keeps the order of the visits, so comparing the result also pins registration order. The visitor
// returns nothing and therefore sees every match; one that returns bool can end the search early.
std::vector<const IBoid*> Within(BoidSimulator& s, Vector2 p, float r) {
    std::vector<const IBoid*> found;
    s.FindWithinRadius(p, r, [&](const IBoid& b) { found.push_back(&b); });
    return found;
}

TEST_F(BoidSimulatorTest, InstallsTheFiveBuiltInForcesFirstInOrder) {
    const std::vector<std::type_index> expected = {typeid(FlockForce), typeid(AlignForce), typeid(AvoidForce),
                                                   typeid(PropelForce), typeid(WallsForce)};
    std::vector<std::type_index> installed;
    // Dereferencing gives the dynamic type of the force; typeid of the pointer itself would be the
    // same for all of them.
    for (IBoidForce* f : simulator.Forces()) installed.emplace_back(typeid(*f));
    EXPECT_EQ(installed, expected);
    LambdaForce extra([](const IBoid&) { return Vector2(0, 0); });
    simulator.AddForce(&extra);
    EXPECT_EQ(simulator.Forces().back(), &extra);
    // Compares addresses: Settings() must hand out the shared object, not a copy.
    EXPECT_EQ(&simulator.Settings(), settings.get());
}

TEST_F(BoidSimulatorTest, NullArgumentsAreRejectedByName) {
    // Runs the call and turns its outcome into a string: the parameter name from the exception, or
    // a marker if nothing was thrown. Exceptions of other types pass through and fail the test.
    auto paramOf = [](auto&& call) {
        try {
            call();
        } catch (const ArgumentNullException& e) {
            return e.ParamName();
        }
        // Spelled as std::string because both returns of the lambda must deduce the same type.
        return std::string("no failure");
    };
    EXPECT_EQ(paramOf([] { BoidSimulator s(nullptr); }), "settings");
    EXPECT_EQ(paramOf([&] { simulator.AddBoid(nullptr); }), "boid");
    EXPECT_EQ(paramOf([&] { simulator.RemoveBoid(nullptr); }), "boid");
    EXPECT_EQ(paramOf([&] { simulator.AddForce(nullptr); }), "force");
    // A rejected call must leave the lists as they were, with just the built-in forces.
    EXPECT_TRUE(simulator.Boids().empty());
    EXPECT_EQ(simulator.Forces().size(), 5u);
}

// Starting from rest with a step of 1 s, the new velocity equals the limited force. For example
// (6, 8) has length 10 and is halved to (3, 4) under a limit of 5. The vector (1.8e38, 2.4e38) has
// length 3e38, which fits a float although its square does not, so it must shrink to (3, 4) as
// well.
TEST_F(BoidSimulatorTest, ClampsOnlyForcesStrictlyLongerThanMaximumForce) {
    struct Case {
        float maximumForce;
        Vector2 force;
        Vector2 expectedVelocity;  // after one step of 1 s from rest
    } cases[] = {
        {5, {3, 4}, {3, 4}},
        {5, {6, 8}, {3, 4}},
        {5, {0, 5.0001f}, {0, 5}},
        {0, {1, 0}, {0, 0}},
        {0, {0, 0}, {0, 0}},
        // Forces of powers near the float limit: the square overflows, the force does not.
        {5, {1.8e38f, 2.4e38f}, {3, 4}},
        {3e38f, {1e30f, 0}, {1e30f, 0}},
        // The sum overflowed: its infinite parts give the direction; without one there is none.
        {2, {INFINITY, 1}, {2, 0}},
        {2, {0, -INFINITY}, {0, -2}},
        {2, {NAN, 1}, {0, 0}},
        {2, {INFINITY, -INFINITY}, {std::sqrt(2.0f), -std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        auto s = std::make_shared<BoidSettings>();
        s->MaximumForce = c.maximumForce;
        // A new simulator for each case keeps the previous push and boid out of the sum.
        BoidSimulator sim(s);
        LambdaForce push([&](const IBoid&) { return c.force; });
        sim.AddForce(&push);
        PointBoid boid({0, 0}, {0, 0});
        sim.AddBoid(&boid);
        sim.Update(1);
        EXPECT_FLOAT_EQ(boid.velocity.x, c.expectedVelocity.x) << c.maximumForce << " " << c.force.y;
        EXPECT_FLOAT_EQ(boid.velocity.y, c.expectedVelocity.y) << c.maximumForce << " " << c.force.y;
    }
}

TEST_F(BoidSimulatorTest, ExactLengthForceIsAppliedBitForBit) {
    // 3-4-5 is exact in float, while normalising and scaling it back is not: a clamp that also
    // catches the equal length shows as a changed bit.
    settings->MaximumForce = 5;
    LambdaForce push([](const IBoid&) { return Vector2(3, 4); });
    simulator.AddForce(&push);
    PointBoid boid;
    simulator.AddBoid(&boid);
    simulator.Update(1);
    // The queued force stays readable after Update, so the limited value can be compared exactly,
    // without the rounding of the integration.
    EXPECT_EQ(simulator.QueuedForce(&boid).x, 3);
    EXPECT_EQ(simulator.QueuedForce(&boid).y, 4);
}

// Zero is a real limit, not a way to switch limiting off: unlimited, the velocity would become
// (3.5, -0.5). Motion goes on regardless, so x moves from 1 to 1 + 2 × 0.5 = 2.
TEST_F(BoidSimulatorTest, MaximumForceZeroKeepsVelocities) {
    LambdaForce push([](const IBoid&) { return Vector2(3, -2); });
    simulator.AddForce(&push);
    PointBoid boid({1, 1}, {2, 0.5f});
    simulator.AddBoid(&boid);
    simulator.Update(0.5f);
    EXPECT_EQ(boid.velocity.x, 2);
    EXPECT_EQ(boid.velocity.y, 0.5f);
    EXPECT_EQ(boid.position.x, 2);
}

TEST_F(BoidSimulatorTest, EveryForceSeesTheStartOfTheStepInRegistrationOrder) {
    // Well above the pull of 10 used below, so limiting plays no part.
    settings->MaximumForce = 100;
    PointBoid a({0, 0}, {1, 0}), b({10, 0}, {-1, 0});
    std::vector<std::string> calls;
    // Pulls each boid towards the other one's position as read during accumulation.
    LambdaForce towardsOther([&](const IBoid& boid) {
        calls.push_back(&boid == &a ? "a" : "b");
        const PointBoid& other = &boid == &a ? b : a;
        return other.position - boid.Position();
    });
    LambdaForce second([&](const IBoid& boid) {
        calls.push_back(&boid == &a ? "a2" : "b2");
        return Vector2(0, 0);
    });
    simulator.AddForce(&towardsOther);
    simulator.AddForce(&second);
    simulator.AddBoid(&a);
    simulator.AddBoid(&b);
    simulator.Update(0.1f);
    // All forces run for one boid before the next boid's turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a2", "b", "b2"}));
    // Symmetric: b's force was taken before a moved.
    EXPECT_FLOAT_EQ(a.velocity.x, 2);
    // -1 - 10 × 0.1 = -2. Had a already moved to x = 0.2, the pull on b would be 9.8 and the
    // result -1.98.
    EXPECT_FLOAT_EQ(b.velocity.x, -2);
}

// Boids and forces follow different rules for duplicates. Adding a boid again does nothing and
// keeps its place, while a force added twice is held twice and each removal takes out one entry.
// Removing something absent returns false.
TEST_F(BoidSimulatorTest, RegistrationAndRemoval) {
    PointBoid a({0, 0}), b({1, 0});
    simulator.AddBoid(&a);
    simulator.AddBoid(&b);
    simulator.AddBoid(&a);
    EXPECT_EQ(simulator.Boids(), (std::vector<IBoid*>{&a, &b}));
    PointBoid stranger;
    EXPECT_FALSE(simulator.RemoveBoid(&stranger));
    EXPECT_TRUE(simulator.RemoveBoid(&a));
    EXPECT_FALSE(simulator.RemoveBoid(&a));
    EXPECT_EQ(Within(simulator, {0, 0}, 100), (std::vector<const IBoid*>{&b}));

    LambdaForce f([](const IBoid&) { return Vector2(0, 0); });
    simulator.AddForce(&f);
    simulator.AddForce(&f);
    EXPECT_TRUE(simulator.RemoveForce(&f));
    // Five built-in forces plus the remaining entry of f.
    EXPECT_EQ(simulator.Forces().size(), 6u);
    EXPECT_TRUE(simulator.RemoveForce(&f));
    EXPECT_FALSE(simulator.RemoveForce(&f));
}

// (3, 4) lies exactly 5 from the origin and counts as inside, while (3, 4.001) has a squared
// distance of about 25.008 and does not. Radius 0 still finds the boids on the very spot.
TEST_F(BoidSimulatorTest, FindWithinRadiusIsInclusiveAndIncludesTheQueryPoint) {
    PointBoid atOrigin({0, 0}), onCircle({3, 4}), outside({3, 4.001f}), alsoAtOrigin({0, 0});
    for (PointBoid* b : {&atOrigin, &onCircle, &outside, &alsoAtOrigin}) simulator.AddBoid(b);
    EXPECT_EQ(Within(simulator, {0, 0}, 5), (std::vector<const IBoid*>{&atOrigin, &onCircle, &alsoAtOrigin}));
    EXPECT_EQ(Within(simulator, {0, 0}, 0), (std::vector<const IBoid*>{&atOrigin, &alsoAtOrigin}));
    // Positions are read as the enumeration goes on, not when it starts.
    onCircle.position = {100, 100};
    EXPECT_EQ(Within(simulator, {0, 0}, 5), (std::vector<const IBoid*>{&atOrigin, &alsoAtOrigin}));
    int seen = 0;
    // The visitor returns false on its first call, so the search must end there although two boids
    // match.
    simulator.FindWithinRadius({0, 0}, 5, [&](const IBoid&) { return ++seen < 1; });
    EXPECT_EQ(seen, 1);
}

// Adding or removing boids while the simulator walks through them must raise an exception. A boid
// has to be registered first, or the force that makes the change would never be called.
TEST_F(BoidSimulatorTest, ChangingTheCollectionsDuringAStepIsRejected) {
    PointBoid a, b;
    simulator.AddBoid(&a);
    PointBoid late;
    LambdaForce adder([&](const IBoid&) {
        simulator.AddBoid(&late);
        return Vector2(0, 0);
    });
    simulator.AddForce(&adder);
    EXPECT_THROW(simulator.Update(0.1f), InvalidOperationException);
    simulator.RemoveForce(&adder);
    // Works whether or not the boid was entered before the exception, since removing an absent one
    // only returns false.
    simulator.RemoveBoid(&late);

    // A visitor that removes a boid mid-query.
    simulator.AddBoid(&b);
    // The same rule holds for a query made outside a step.
    EXPECT_THROW(simulator.FindWithinRadius({0, 0}, 10, [&](const IBoid&) { simulator.RemoveBoid(&b); }),
                 InvalidOperationException);
}

TEST(BoidSettings, IsFilledFromJsonByFieldName) {
    BoidSettings s;
    // A value set beforehand shows that an absent key leaves its field alone. The unknown key in
    // the text must be skipped without an error.
    s.AvoidRadius = 9;
    JsonMapper::ForThread().FromJsonOverwrite(
        R"({"Bounds": {"x": -5, "y": 0, "width": 10, "height": 20}, "MaximumForce": 3, "FlockEnabled": true,
            "FlockRadius": 2.5, "Unknown": 1})",
        s);
    EXPECT_EQ(s.Bounds.x, -5);
    EXPECT_EQ(s.Bounds.height, 20);
    EXPECT_EQ(s.MaximumForce, 3);
    EXPECT_TRUE(s.FlockEnabled);
    EXPECT_EQ(s.FlockRadius, 2.5f);
    EXPECT_EQ(s.AvoidRadius, 9);  // missing keys keep their values

    // Has to run before the lookups, which find the types by their name strings; a null result
    // means the name is not registered.
    RegisterBoidsTypes();
    for (const char* name :
         {"BoidComponent", "BoidSpawner", "MouseBoidForce", "RadarBoidForce", "RadarRepelBoidForce",
          "RadialAttractForce", "DragonflyBoidForce", "PIDController"})
        EXPECT_NE(ComponentRegistry::Instance().Find(name), nullptr) << name;
}

}  // namespace
}  // namespace ambient
