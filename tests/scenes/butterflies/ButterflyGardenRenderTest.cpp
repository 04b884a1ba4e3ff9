#include <gtest/gtest.h>

#include "GardenPackage.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#include "tests/support/PackageRenderFixture.h"

using namespace ambient;

namespace {

class ButterflyGardenRenderTest : public test::PackageRenderFixture {
protected:
    void SetUp() override {
        butterflytest::RegisterGardenTypes();
        Open("butterflies");
    }
};

// The garden package drawn at 320 × 180: the butterflies coming in from the arc and settling on
// the flowers, the garden after half a calm minute with one on most faces (wings folded or slowly
// opening), and a visitor (the recorded walk) standing in front: the flowers there bursting and
// their butterflies fleeing sideways. The load's frames move no time, so the pictures do not depend
// on how long it took. Look at <build>/render-frames/ before rewriting the references.
TEST_F(ButterflyGardenRenderTest, MomentsOfACalmGardenAndAVisitorMatchTheirReferenceImages) {
    auto* director = rt->FindObjectOfType<ButterflySceneDirector>();
    ASSERT_NE(director, nullptr);
    // Calm until the walk starts.
    constexpr int WALK_FROM = 900;
    ExpectMoments(
        {{450, "garden_arrive_15s"}, {WALK_FROM, "garden_calm_30s"}, {WALK_FROM + 240, "garden_visitor_38s"}},
        "tests/scenes/butterflies/reference", [&](const Moment& m) {
            EXPECT_GT(director->ButterflyCount(), 0u) << m.name;
            if (m.frame == WALK_FROM) StartWalk(DT);
        });
}

}  // namespace
