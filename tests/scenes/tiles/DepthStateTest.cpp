#include <gtest/gtest.h>

#include <cmath>

#include "TilesFixtures.h"
#include "engine/core/Curve.h"
#include "scenes/tiles/ApproachState.h"
#include "scenes/tiles/ControllableAnimatorStateMachine.h"
#include "scenes/tiles/GlobalValueAnimation.h"
#include "scenes/tiles/NormalState.h"
#include "scenes/tiles/TransformAnimation.h"

using namespace ambient;
using namespace ambient::tilestest;

namespace {

constexpr float DT = 1.0f / 30.0f;

// The two depth states over the orchestrator's default bands, driven by a fixed controller speed.
struct DepthRig {
    Wall wall{false};
    Runtime::CurrentScope scope{wall.rt};
    Curve still = Curve::Constant(0, 1, 0);
    ControllableAnimatorStateMachine<TileDepthState> machine{0.0f, 18.0f};
    ApproachState approach{machine, &still, Handle<IAnimatorController>(wall.zoomSpeed), 8.0f, 0.2f, 90.0f};
    NormalState normal{machine, &still, Handle<IAnimatorController>(wall.zoomSpeed), 18.0f, 8.0f, 0.0f};

    DepthRig() {
        wall.Frames(1, DT);  // the orchestrator is enabled, the mapper has its origin, DeltaTime is DT
        machine.AddState(TileDepthState::Approach, &approach);
        machine.AddState(TileDepthState::Normal, &normal);
        machine.SetState(TileDepthState::Normal);
    }
    float Dist() const { return machine.GetControllable().Dist; }
};

}  // namespace

// Without animations the states still integrate the distance and hand over at the band boundary;
// entering a state moves the rest angle and the radar mapper as the zoom requires.
TEST(DepthStateTest, IntegratesTheDistanceAndSwitchesBandsAtTheBoundary) {
    DepthRig rig;
    BlueTileOrchestrator& o = *rig.wall.o;
    rig.wall.zoomSpeed->speed = -1.0f;  // controller power 10: 10 units a second toward the screen
    for (int i = 0; i < 29; ++i) rig.machine.Tick();
    EXPECT_EQ(rig.machine.CurrentState(), TileDepthState::Normal);
    EXPECT_NEAR(rig.Dist(), 18.0f - 29.0f / 3.0f, 0.01f);
    EXPECT_TRUE(rig.machine.IsOnTransition());
    for (int i = 0; i < 3; ++i) rig.machine.Tick();
    EXPECT_EQ(rig.machine.CurrentState(), TileDepthState::Approach);
    EXPECT_FLOAT_EQ(o.OriginAngleDelta, 90.0f);
    // Scaled up about the field's centre: origin o + (q - q / 2) / 2, times 2.
    EXPECT_FLOAT_EQ(rig.wall.mapper->myPosition.x, (1920.0f - 960.0f) * 0.5f * 2.0f);
    EXPECT_FLOAT_EQ(rig.wall.mapper->myPosition.y, (1080.0f - 540.0f) * 0.5f * 2.0f);

    rig.wall.zoomSpeed->speed = 1.0f;
    for (int i = 0; i < 40 && rig.machine.CurrentState() == TileDepthState::Approach; ++i) rig.machine.Tick();
    EXPECT_EQ(rig.machine.CurrentState(), TileDepthState::Normal);
    EXPECT_FLOAT_EQ(o.OriginAngleDelta, 0.0f);
    EXPECT_FLOAT_EQ(rig.wall.mapper->myPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(rig.wall.mapper->myPosition.y, 0.0f);
}

// The approach band ends its transition at 0.999999 and from then on resets its controller every tick;
// the distance stays clamped at the band's near end.
TEST(DepthStateTest, ApproachAtItsNearEndResetsTheControllerEveryTick) {
    DepthRig rig;
    rig.wall.zoomSpeed->speed = -1.0f;
    for (int i = 0; i < 200; ++i) rig.machine.Tick();
    ASSERT_EQ(rig.machine.CurrentState(), TileDepthState::Approach);
    EXPECT_FLOAT_EQ(rig.Dist(), 0.2f);
    EXPECT_FALSE(rig.machine.IsOnTransition());
    const int resets = rig.wall.zoomSpeed->resets;
    EXPECT_GT(resets, 0);
    for (int i = 0; i < 5; ++i) rig.machine.Tick();
    EXPECT_EQ(rig.wall.zoomSpeed->resets, resets + 5);
}

// Animations get the progress through their callbacks only; with none registered a tick does nothing.
TEST(DepthStateTest, AnimationsPlayTheProgressThroughTheirCallbacks) {
    DepthRig rig;
    Transform& node = rig.wall.scaleNode->GetTransform();
    auto scale = std::make_unique<TransformAnimation<Vector3>>(Vector3(1, 1, 1), Vector3(2, 2, 1), &node);
    auto* scaleRaw = scale.get();
    auto silent = std::make_unique<GlobalValueAnimation<float>>(0.0f, 1.0f);
    silent->Tick(0.5f);  // no subscribers: nothing to call
    float seen = -1.0f;
    Subscription sub = scaleRaw->OnTick.Subscribe([&](Transform* n, Vector3 a, Vector3 b, float t) {
        n->SetLocalScale(Vector3::Lerp(a, b, t));
        seen = t;
    });
    rig.normal.AddAnimation(std::move(scale));
    rig.normal.AddAnimation(std::move(silent));
    rig.wall.zoomSpeed->speed = -0.5f;  // 5 units a second: half the band in a second
    for (int i = 0; i < 30; ++i) rig.machine.Tick();
    EXPECT_NEAR(seen, 0.5f, 0.01f);
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 0.01f);
}

// A band of no width would make the progress 0 / 0: it is a step, never NaN.
TEST(DepthStateTest, EqualDistanceBoundsMakeTheProgressAStep) {
    Wall wall(false);
    Runtime::CurrentScope scope(wall.rt);
    wall.Frames(1, DT);
    Curve still = Curve::Constant(0, 1, 0);
    ControllableAnimatorStateMachine<TileDepthState> machine(0.0f, 8.0f);
    ApproachState approach(machine, &still, Handle<IAnimatorController>(wall.zoomSpeed), 8.0f, 8.0f, 0.0f);
    NormalState normal(machine, &still, Handle<IAnimatorController>(wall.zoomSpeed), 8.0f, 8.0f, 0.0f);
    machine.AddState(TileDepthState::Approach, &approach);
    machine.AddState(TileDepthState::Normal, &normal);
    machine.SetState(TileDepthState::Normal);
    for (float speed : {-1.0f, 0.0f, 1.0f, -1.0f}) {
        wall.zoomSpeed->speed = speed;
        for (int i = 0; i < 10; ++i) {
            machine.Tick();
            const float t =
                machine.CurrentState() == TileDepthState::Approach ? approach.Progress() : normal.Progress();
            ASSERT_TRUE(t == 0.0f || t == 1.0f) << t;
            ASSERT_TRUE(std::isfinite(machine.GetControllable().Dist));
        }
    }
}

TEST(DepthStateTest, AMachineWithoutATransformStateIsNeverOnTransition) {
    struct Plain : IState {
        void Enter() override {}
        void Exit() override {}
        void Tick() override {}
    } plain;
    ControllableAnimatorStateMachine<TileDepthState> machine(0.0f, 18.0f);
    EXPECT_FALSE(machine.IsOnTransition());
    machine.AddState(TileDepthState::Far, &plain);
    machine.SetState(TileDepthState::Far);
    EXPECT_FALSE(machine.IsOnTransition());
}
