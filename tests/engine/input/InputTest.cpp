/*
 * Checks how key, mouse button and pointer reports become the state that a frame reads. Reports
 * are collected until BeginFrame, which publishes them as held, down and up values for that frame
 * alone. Input is static but works on the current Runtime, so tests control isolation by creating
 * and destroying runtimes. The last test covers the mapping between key codes and their names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

// Input is the current runtime's: each test (and each sequence) starts from a fresh one.
struct InputTest : ::testing::Test {
    // Being a member, it is built before the test body and destroyed after it, so the static Input
    // calls have a runtime throughout.
    Runtime runtime;
};

// What the host reports before one frame ("d" down, "u" up, in order) and what that frame reads.
struct FrameCase {
    std::string reports;
    bool held, down, up;
};

struct Sequence {
    const char* name;
    std::vector<FrameCase> frames;
};

// Held is the state after the last report, while down and up tell whether such a change happened
// at any point since the previous frame. From a held key, "ud" therefore ends held with both edges
// set, and "dd" sets neither.
const std::vector<Sequence> SEQUENCES = {
    {"press, hold, release, rest",
     {{"d", true, true, false},
      {"", true, false, false},
      {"u", false, false, true},
      {"", false, false, false}}},
    {"a tap between two frames shows both edges", {{"du", false, true, true}, {"", false, false, false}}},
    {"release and press again between frames",
     {{"d", true, true, false}, {"ud", true, true, true}, {"", true, false, false}}},
    {"reporting the held state again is no new press",
     {{"d", true, true, false}, {"dd", true, false, false}, {"uu", false, false, true}}},
    {"a release with nothing held is nothing", {{"u", false, false, false}}},
};

// The flag selects the Space key or mouse button 0, so that one table tests both. Any letter other
// than 'd' counts as a release.
void Report(const std::string& reports, bool key) {
    for (char r : reports) {
        if (key)
            Input::SetKey(KeyCode::Space, r == 'd');
        else
            Input::SetMouseButton(0, r == 'd');
    }
}

}  // namespace

TEST_F(InputTest, KeysAndButtonsReadTheirEdgesForExactlyOneFrame) {
    for (bool key : {true, false})
        for (const Sequence& s : SEQUENCES) {
            // This runtime becomes current over the fixture's, so a sequence cannot inherit a held
            // key or a pending report from the one before.
            Runtime fresh;
            for (size_t f = 0; f < s.frames.size(); ++f) {
                SCOPED_TRACE(std::string(key ? "key: " : "button: ") + s.name + ", frame " +
                             std::to_string(f));
                const FrameCase& c = s.frames[f];
                Report(c.reports, key);
                // The reports have to come first: what is reported after this call is not readable
                // until the next frame.
                Input::BeginFrame();
                if (key) {
                    EXPECT_EQ(Input::GetKey(KeyCode::Space), c.held);
                    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), c.down);
                    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), c.up);
                } else {
                    EXPECT_EQ(Input::GetMouseButton(0), c.held);
                    EXPECT_EQ(Input::GetMouseButtonDown(0), c.down);
                    EXPECT_EQ(Input::GetMouseButtonUp(0), c.up);
                }
            }
        }
}

TEST_F(InputTest, AReportDuringAFrameWaitsForTheNextOne) {
    Input::BeginFrame();
    Input::SetKey(KeyCode::A, true);
    Input::SetMouseButton(1, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Each switch is its own: the others stay up.
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, UnknownKeysAndButtonsAreIgnoredAndReadAsUp) {
    Input::SetKey(KeyCode::None, true);
    Input::SetKey(KeyCode::Count, true);
    Input::SetKey(static_cast<KeyCode>(250), true);
    // The valid buttons run from 0 to MOUSE_BUTTON_COUNT - 1, so the first two values lie just
    // outside either end.
    for (int button : {-1, Input::MOUSE_BUTTON_COUNT, 1000}) Input::SetMouseButton(button, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
    EXPECT_FALSE(Input::GetKeyDown(static_cast<KeyCode>(250)));
    for (int button : {-1, Input::MOUSE_BUTTON_COUNT, 1000}) {
        EXPECT_FALSE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
    }
}

TEST_F(InputTest, EachRuntimeHasItsOwnInputAndANewOneStartsAtRest) {
    Input::SetKey(KeyCode::Escape, true);
    Input::SetPointerPosition(Vector2(0.1f, 0.9f));
    Input::BeginFrame();
    // No BeginFrame follows, so this release is still waiting when the other runtime takes over.
    Input::SetKey(KeyCode::Escape, false);
    {
        Runtime other;  // current while it lives
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
        // A new runtime starts with the pointer at (0.5, 0.5) instead of taking over the first
        // one's position.
        EXPECT_EQ(Input::PointerPosition(), Vector2(0.5f, 0.5f));
        Input::SetKey(KeyCode::Space, true);
    }
    // The first runtime's release is still pending, and the other's key never reached it.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::PointerPosition(), Vector2(0.1f, 0.9f));
}

TEST(KeyCodeTest, EveryKeyIsFoundByItsOwnName) {
    // Every value from 1 up to Count needs a name that maps back to it, so a key added to the enum
    // without a name fails here.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string_view name = KeyCodeName(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
    }
    EXPECT_EQ(KeyCodeFromName("UpArrow"), KeyCode::UpArrow);
    // Names must match in full and in case, and the enumerators None and Count are not key names.
    for (const char* notAKey : {"None", "space", "", "Count", "Spacebar"})
        EXPECT_EQ(KeyCodeFromName(notAKey), std::nullopt) << notAKey;
}
