/*
 * Checks the order in which the state machine calls its states' hooks, what remains after a failed
 * call, and the text made from keys. The fixture's states write to one journal, so comparing the
 * whole vector proves both which hooks ran and in what order. Flight::Landing is not registered by
 * the fixture, which provides a valid key with no state behind it.
 */
#include "signal/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ambient {
namespace {

enum class Flight { Idle, Flying, Landing };
AMBIENT_ENUM(Flight, {"Idle", Flight::Idle}, {"Flying", Flight::Flying}, {"Landing", Flight::Landing})

enum class Colour { Red, Green };
// StateKeyText is expected to use this overload for Colour, giving the word instead of a number.
std::string ToString(Colour c) {
    return c == Colour::Red ? "red" : "green";
}

// Writes every hook into a shared journal; a hook may be given an action to run inside it.
struct JournalState : IState {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> onTick;
    JournalState(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(&j) {}
    void Enter() override { journal->push_back(name + ".Enter"); }
    void Exit() override { journal->push_back(name + ".Exit"); }
    void Tick() override {
        journal->push_back(name + ".Tick");
        // The journal entry comes before the action, so hooks set off by a switch inside the
        // action are listed after the Tick.
        if (onTick) onTick();
    }
};

struct StateMachineTest : ::testing::Test {
    // Declared before the states, which keep its address: it is built before them and destroyed
    // after them.
    std::vector<std::string> journal;
    JournalState idle{"Idle", journal}, flying{"Flying", journal};
    StateMachine<Flight> machine;
    void SetUp() override {
        machine.AddState(Flight::Idle, &idle);
        machine.AddState(Flight::Flying, &flying);
    }
};

TEST_F(StateMachineTest, FreshMachineTicksNothingAndReportsTheDefaultKey) {
    // Idle is registered but was never set, so there is no state to tick. CurrentState still
    // answers Idle, the enumerator with value 0.
    machine.Tick();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine.CurrentState(), Flight::Idle);
}

TEST_F(StateMachineTest, RegisteringAKeyTwiceFailsNamingItAndKeepsTheFirst) {
    JournalState other("Other", journal);
    try {
        machine.AddState(Flight::Flying, &other);
        FAIL() << "no failure";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "State Flying already exists in the state machine");
    }
    // An entry of Flying.Enter, not Other.Enter, proves that the first registration survived.
    machine.SetState(Flight::Flying);
    EXPECT_EQ(journal, (std::vector<std::string>{"Flying.Enter"}));
}

TEST(StateMachineKeyText, KeysWithoutANameArePrintedAsTheyAre) {
    // Has neither a ToString nor an AMBIENT_ENUM table, so its text is the underlying number: B
    // gives 1.
    enum class Bare { A, B };
    std::vector<std::string> journal;
    JournalState s("S", journal);
    StateMachine<int> byInt;
    byInt.AddState(3, &s);
    try {
        byInt.AddState(3, &s);
        FAIL() << "no failure";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "State 3 already exists in the state machine");
    }
    EXPECT_EQ(StateKeyText(Bare::B), "1");
    EXPECT_EQ(StateKeyText(Colour::Green), "green");
    EXPECT_EQ(StateKeyText(std::string("walk")), "walk");
}

TEST_F(StateMachineTest, SettingTheCurrentStateAgainExitsAndReenters) {
    machine.SetState(Flight::Idle);
    // There is no shortcut for an unchanged key, so a state can be restarted by setting it again.
    machine.SetState(Flight::Idle);
    machine.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.Enter", "Idle.Exit", "Idle.Enter", "Idle.Tick"}));
}

TEST_F(StateMachineTest, UnregisteredKeyFailsAfterExitAndTheExitedStateKeepsTicking) {
    machine.SetState(Flight::Flying);
    EXPECT_THROW(machine.SetState(Flight::Landing), KeyNotFoundException);
    // The key moves before the lookup fails, while the state being ticked stays the old one. That
    // is why the next Tick reaches Flying without a second Enter.
    EXPECT_EQ(machine.CurrentState(), Flight::Landing);
    machine.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"Flying.Enter", "Flying.Exit", "Flying.Tick"}));
}

TEST_F(StateMachineTest, AStateSwitchesFromInsideItsTickAtOnce) {
    idle.onTick = [&] { machine.SetState(Flight::Flying); };
    machine.SetState(Flight::Idle);
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), Flight::Flying);
    // Flying is entered before the running Tick returns, but it is not ticked in that same call.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.Enter", "Idle.Tick", "Idle.Exit", "Flying.Enter"}));
}

}  // namespace
}  // namespace ambient
