#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "scenes/effects/EffectsTypes.h"
#include "scenes/effects/SceneControllerLeavesClose.h"
#include "scenes/effects/WindManager.h"
#include "tests/support/PackageHost.h"

using namespace ambient;

namespace {

// The leaves package through the host bridge under the simulator's walk: the wind blows the way the
// walker goes, dies down while they stand, and no near leaf is ever left outside the bounds.
TEST(LeavesEndToEndTest, WindFollowsTheWalkerAndLeavesStayInBounds) {
    auto context = GraphicsContext::CreateOffscreen();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterRadarTypes();
    RegisterMapsTypes();
    RegisterRadarMotionTypes();
    RegisterEffectsTypes();
    PackageHost leaves;
    ASSERT_TRUE(leaves.Load("leaves", 3));
    std::vector<SceneControllerLeavesClose*> groups =
        leaves.GetRuntime().FindObjectsOfType<SceneControllerLeavesClose>();
    ASSERT_EQ(groups.size(), 4u);
    SceneControllerLeavesClose* lead = nullptr;
    for (auto* g : groups)
        if (g->LeafWindManager) lead = g;
    ASSERT_NE(lead, nullptr);
    WindManager* wind = lead->LeafWindManager.Get();

    int withWalker = 0, against = 0, outside = 0;
    float strongest = 0;
    auto run = [&](const char* scenario, double seconds, auto&& each) {
        leaves.Run(scenario, seconds, [&] {
            each();
            for (auto* g : groups)
                for (const auto& leaf : g->Leaves()) {
                    const Vector3 p = leaf->GetTransform().Position();
                    // Recycling runs before physics moves the leaves again: a frame's fall of slack.
                    outside += std::fabs(p.x) > g->xBoundary + 0.5f ||
                               p.y < SceneControllerLeavesClose::FLOOR_Y - 0.5f;
                }
        });
    };
    // Two walks across: while the tracked point moves fast, the wind has its sign.
    run("sim:walk", 28.0, [&] {
        const float dx = lead->xPosDelta;
        if (std::fabs(dx) > 0.05f && std::fabs(lead->currentValue) > 2) {
            (dx > 0) == (lead->currentValue > 0) ? ++withWalker : ++against;
            strongest = std::max(strongest, std::fabs(lead->currentValue));
        }
        EXPECT_EQ(wind->windForceLeftRight, lead->currentValue);
    });
    EXPECT_GT(withWalker, 20);
    EXPECT_LT(against, withWalker / 10 + 1);
    EXPECT_GT(strongest, 4.0f);

    run("sim:still", 20.0, [] {});
    EXPECT_LT(std::fabs(lead->currentValue), 1.0f) << "the wind dies down while the viewer stands";
    EXPECT_EQ(outside, 0);
}

}  // namespace
