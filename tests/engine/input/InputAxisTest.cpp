/*
 * Drives the horizontal axis through a scripted run of key changes, one frame each. Every step
 * reports its key, begins the frame so the report becomes readable, then advances the axis by 0.1
 * seconds.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputAxis.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

TEST(InputAxisTest, HorizontalMovesTowardTheHeldKeysAndBack) {
    Runtime runtime;  // input is the current runtime's
    InputAxis axis = InputAxis::Horizontal();
    struct Step {
        KeyCode key;
        bool down;
        float expected;
    };
    // Each update moves by 0.3 at most. LeftArrow at 0.7 gives -0.3, not 0.4, because the value
    // drops to zero before turning.
    const Step steps[] = {
        {KeyCode::D, true, 0.3f},           {KeyCode::D, true, 0.6f},
        {KeyCode::D, true, 0.9f},           {KeyCode::D, true, 1.0f},
        {KeyCode::D, false, 0.7f},          {KeyCode::LeftArrow, true, -0.3f},
        {KeyCode::RightArrow, true, -0.0f}, {KeyCode::RightArrow, false, -0.3f},
        {KeyCode::LeftArrow, false, 0.0f},
    };
    for (const Step& s : steps) {
        Input::SetKey(s.key, s.down);
        Input::BeginFrame();
        EXPECT_NEAR(axis.Update(0.1f), s.expected, 1e-6) << int(s.key) << s.down;
    }
}

}  // namespace
