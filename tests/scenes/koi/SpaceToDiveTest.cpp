/*
 * Checks that pressing space sends the linked fish into a dive, once for each press and to the
 * depth set at that time. The fixture puts the fish and the diver on separate objects, and the
 * tests set keys before running a frame, because a frame takes input in before it updates the
 * runtime.
 */
#include <gtest/gtest.h>

#include "KoiFixtures.h"
#include "engine/input/Input.h"
#include "scenes/koi/FishAnimator.h"
#include "scenes/koi/SpaceToDive.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

struct SpaceToDiveTest : ::testing::Test {
    KoiRig rig;
    SceneObject* koi = nullptr;
    FishAnimator* animator = nullptr;
    SpaceToDive* diver = nullptr;

    void SetUp() override {
        koi = rig.Make("Koi");
        animator = rig.Add<FishAnimator>(koi);
        // The link goes by object name and component type, so the name here must match the one
        // given to Make.
        diver = rig.Add<SpaceToDive>(rig.Make("Diver"), R"({"_fishAnimatorManual":
            {"object": "Koi", "component": "FishAnimator"}, "_depth": 0.75, "_duration": 0.1})");
        Frame();
    }

    // One frame as the host runs it: input first, then the runtime.
    void Frame(float dt = 0.02f) {
        Input::BeginFrame();
        rig.rt.Frame(dt);
    }
    void Depth(float depth) { rig.Edit(*diver, "{\"_depth\": " + std::to_string(depth) + "}"); }
};

}  // namespace

TEST_F(SpaceToDiveTest, DivesOnceForEachPressOfSpace) {
    Input::SetKey(KeyCode::A, true);  // another key does nothing
    Frame();
    EXPECT_FALSE(animator->IsDiving());
    EXPECT_EQ(animator->Depth(), 0.0f);

    Input::SetKey(KeyCode::Space, true);
    Frame();
    EXPECT_EQ(animator->Depth(), 0.75f);
    EXPECT_TRUE(animator->IsDiving());
    // Six more frames add 0.12 s, which outlasts the 0.1 s dive.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FALSE(animator->IsDiving());
    EXPECT_FLOAT_EQ(koi->GetTransform().Position().z, 0.75f);

    // Held is not pressed again.
    Depth(0.25f);
    Frame();
    EXPECT_EQ(animator->Depth(), 0.75f);
    EXPECT_FALSE(animator->IsDiving());

    Input::SetKey(KeyCode::Space, false);
    Frame();
    EXPECT_EQ(animator->Depth(), 0.75f);
    // A tap shorter than a frame still counts.
    Input::SetKey(KeyCode::Space, true);
    Input::SetKey(KeyCode::Space, false);
    Frame();
    // The depth edited while the key was held is first used by this new press.
    EXPECT_EQ(animator->Depth(), 0.25f);
    EXPECT_TRUE(animator->IsDiving());
}

TEST_F(SpaceToDiveTest, WithoutAnAnimatorAPressDoesNothing) {
    // From here on the fixture's koi and animator pointers are stale and must not be used.
    rig.rt.DestroyImmediate(koi);
    Input::SetKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(rig.log.lines.empty());
}
