/*
 * Checks that static slots, static values, the clock and the random sequence belong to a Runtime
 * and not to the process. Constructing a Runtime makes it current, so with two alive the later one
 * answers static reads until a CurrentScope picks the other for its block. The first two tests
 * change state under one runtime and read it back under both, so they depend on the order of
 * construction.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StateHash.h"
#include "engine/scene/StaticSlot.h"
#include "engine/scene/StaticValue.h"

using namespace ambient;

namespace {

// A singleton as the behaviours write them: the first one fills the slot, a later one leaves it.
struct Single : Component {
    static StaticSlot<Single> slot;
    bool duplicate = false;
    void Awake() override {
        if (slot && slot.Get() != this)
            duplicate = true;
        else
            slot = this;
    }
    void OnDestroy() override {
        // Clears the slot only when it holds this component, so destroying a duplicate leaves the
        // first instance in place.
        if (slot.RawPointer() == this) slot.Reset();
    }
};
StaticSlot<Single> Single::slot;

struct Tally {};
StaticValue<int, Tally> tally{7};

TEST(RuntimeStateTest, EachRuntimeHasItsOwnSlotsWhoeverIsCurrent) {
    Runtime a;
    Runtime b;  // current from here on
    // Filled from its own runtime's hook even while the other one is current.
    Single* inA = a.CreateObject("one")->AddComponent<Single>();
    Single* inB = b.CreateObject("one")->AddComponent<Single>();
    Single* secondInA = a.CreateObject("two")->AddComponent<Single>();
    EXPECT_FALSE(inA->duplicate);
    // With one slot for the whole process, inA would already fill it and inB's Awake would mark
    // inB as a duplicate.
    EXPECT_FALSE(inB->duplicate);
    EXPECT_TRUE(secondInA->duplicate);
    EXPECT_EQ(Single::slot.Get(), inB);
    {
        Runtime::CurrentScope current(a);
        EXPECT_EQ(Single::slot.Get(), inA);
        a.DestroyImmediate(&inA->GetSceneObject());
        EXPECT_EQ(Single::slot.Get(), nullptr);
    }
    EXPECT_EQ(Single::slot.Get(), inB);

    // Stored in b alone, so a still reads 7 below.
    tally = 9;
    {
        Runtime::CurrentScope current(a);
        EXPECT_EQ(static_cast<int>(tally), 7) << "a value starts from its declared initial value";
    }
    EXPECT_EQ(static_cast<int>(tally), 9);
}

TEST(RuntimeStateTest, ClockAndRandomAreTheCurrentRuntimes) {
    Runtime a;
    Runtime b;
    Random::InitState(5);  // b's
    b.Frame(0.5);
    const std::uint32_t drawnInB = Random::NextUInt();
    {
        Runtime::CurrentScope current(a);
        EXPECT_EQ(Time::Now(), 0.0);
        EXPECT_EQ(Random::GetState(), Random::Seeded(0)) << "b's draws did not move a's sequence";
        a.Frame(0.25);
        EXPECT_EQ(Time::Now(), 0.25);
    }
    EXPECT_EQ(Time::Now(), 0.5);
    Random::InitState(5);
    // Matches only if b.Frame, which ran between the first seeding and its draw, took no number
    // from the sequence.
    EXPECT_EQ(Random::NextUInt(), drawnInB);
    EXPECT_NE(StateHash(a), StateHash(b));
}

TEST(RuntimeStateTest, DestroyingARuntimeHandsCurrentBackToOneThatLives) {
    auto a = std::make_unique<Runtime>();
    auto b = std::make_unique<Runtime>();
    auto c = std::make_unique<Runtime>();
    EXPECT_EQ(Runtime::Current(), c.get());
    b.reset();  // made before c: c falls back past it
    EXPECT_EQ(Runtime::Current(), c.get());
    c.reset();
    EXPECT_EQ(Runtime::Current(), a.get());
    a.reset();
    EXPECT_EQ(Runtime::Current(), nullptr);
}

}  // namespace
