/*
 * Checks how a butterfly decides what to do next, from search through approach and rest to
 * leaving, on a small rig without the garden package. The fixture builds landing spots and
 * butterflies by name from JSON; a test passes the spots to Initialize before it runs frames, so
 * they have to be made first. Time moves in frames of 1/30 s, while disturbances and collisions
 * are injected by direct calls, so a changed state can be read either after a frame or straight
 * after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "ButterflyFixtures.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/LandingSpot.h"

using namespace ambient;
using butterflytest::FLIGHT;
using State = ButterflyBehavior::State;

namespace {

constexpr float DT = 1.0f / 30.0f;
// Equal limits leave a random draw only one value, so the startle delay is 0.3 s, or 9 frames of
// DT. Rest lasts 100 s against the 6.7 s of the longest run here, so a butterfly that gives up its
// spot was disturbed.
constexpr std::string_view BEHAVIOR = R"({"SearchRadius": 50, "MinSearchDelay": 0, "MaxSearchDelay": 0,
    "MinSearchChangeInterval": 2, "MaxSearchChangeInterval": 3, "SearchArriveRadius": 0.2,
    "BacksideCollisionImpulse": 0.5, "MinRestDuration": 100, "MaxRestDuration": 100,
    "MinStartleDelay": 0.3, "MaxStartleDelay": 0.3, "LeaveArriveRadius": 1})";

class BehaviorTest : public ::testing::Test {
protected:
    butterflytest::GardenRig r;
    std::vector<Handle<LandingSpot>> spots;

    LandingSpot* Spot(const std::string& name, Vector3 at) {
        SceneObject* o = r.Make(name);
        o->GetTransform().SetPosition(at);
        LandingSpot* s = r.Add<LandingSpot>(o, R"({"_disturbDuration": 1})");
        spots.emplace_back(s);
        return s;
    }
    // The extra text lands just before the closing brace of the behavior's fields, so a non-empty
    // one has to bring its own leading comma. References find the body and the movement by object
    // name, so names must differ within a test.
    ButterflyBehavior* Butterfly(const std::string& name, Vector3 at, std::string_view extra = "") {
        SceneObject* o = r.Make(name);
        o->GetTransform().SetPosition(at);
        r.Add<Rigidbody>(o, R"({"_useGravity": false, "_drag": 2})");
        r.Add<ButterflyMovement>(
            o,
            fmt::format(R"({{"_rigidbody": {{"object": "{}", "component": "Rigidbody"}}, "_settings": {}}})",
                        name, FLIGHT));
        return r.Add<ButterflyBehavior>(
            o, fmt::format(
                   R"({{"_movement": {{"object": "{}", "component": "ButterflyMovement"}}, "_settings": {},
                               "_defaultMovementSettings": {}, "_leaveMovementSettings": {}{}}})",
                   name, BEHAVIOR, FLIGHT, FLIGHT, extra));
    }
};

}  // namespace

TEST_F(BehaviorTest, WithoutLandingSpotsItKeepsItsTargetAndSaysSoOnce) {
    ButterflyBehavior* b = Butterfly("B", Vector3(0, 1, 0));
    b->Initialize({}, nullptr);
    // About 6.7 s, more than two of the longest 3 s change intervals, so a message repeated with
    // the search would be counted more than once.
    r.Frames(200, DT);
    EXPECT_EQ(r.log.Count("has no landing spots"), 1u);
    EXPECT_EQ(b->CurrentState(), State::Search);
    EXPECT_EQ(b->Movement()->TargetPose().position, Vector3(0, 0, 0));
}

TEST_F(BehaviorTest, TwoButterfliesForOneSpotTheFirstToArriveRestsTheOtherSearches) {
    LandingSpot* spot = Spot("Spot", Vector3(0, 1, 1));
    ButterflyBehavior* near = Butterfly("Near", Vector3(0, 1, 0.8f));
    ButterflyBehavior* far = Butterfly("Far", Vector3(3, 1, 1));
    near->Initialize(spots, nullptr);
    far->Initialize(spots, nullptr);
    // Near starts 0.2 from the spot, inside FLIGHT's LandRadius of 0.5, and far starts 3 away.
    // Both may approach, because approaching does not reserve a spot.
    r.Frames(2, DT);
    EXPECT_EQ(near->CurrentState(), State::Approach);
    EXPECT_EQ(far->CurrentState(), State::Approach);
    for (int i = 0; i < 30 && near->CurrentState() != State::Rest; ++i) r.rt.Frame(DT);
    ASSERT_EQ(near->CurrentState(), State::Rest);
    EXPECT_TRUE(spot->IsOccupied());
    // Gives far a full frame after the spot became occupied, so the result does not hang on which
    // butterfly is updated first.
    r.rt.Frame(DT);
    EXPECT_EQ(far->CurrentState(), State::Search) << "the spot was taken";

    // A disturbed spot starts one startle, however long the disturbance lasts.
    for (int i = 0; i < 6; ++i) {
        spot->Disturb(0.5f);
        r.rt.Frame(DT);
    }
    EXPECT_EQ(near->CurrentState(), State::Rest);
    // Twelve frames have now run since the first disturbance, past the 9 of the delay. If each
    // Disturb restarted it, the startle would come around frame 15 and near would still be
    // resting.
    r.Frames(6, DT);  // 0.3 s after the first disturbed frame
    EXPECT_EQ(near->CurrentState(), State::Search);
    EXPECT_FALSE(spot->IsOccupied());
    EXPECT_EQ(spot->DisturbLateral(), 0.5f);
}

TEST_F(BehaviorTest, OnlyACollisionFromBehindTheSpotPushesItBack) {
    Spot("Spot", Vector3(0, 1, 5));
    ButterflyBehavior* b = Butterfly("B", Vector3(0, 1, 0));
    b->Initialize(spots, nullptr);
    r.Frames(2, DT);
    ASSERT_EQ(b->CurrentState(), State::Approach);
    struct Case {
        Vector3 normal;
        State after;
    } cases[] = {{Vector3(0, 0, 1), State::Approach},
                 {Vector3(0, 1, 0), State::Approach},
                 {Vector3(0, -0.72f, -0.694f), State::Approach},  // just outside the cone
                 {Vector3(0, 0, -1), State::Search}};
    // The cases share one butterfly and its state carries over, so the one that ends in Search has
    // to stay last. The third normal has 0.694 along -z, about 46 degrees from straight back.
    for (const Case& c : cases) {
        b->Movement()->OnCollision.Invoke(Vector3(0, 1, 0.1f), c.normal);
        EXPECT_EQ(b->CurrentState(), c.after) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

TEST_F(BehaviorTest, LeavingReportsOnceAndIsNotDisturbableAgain) {
    Spot("Spot", Vector3(0, 1, 5));
    ButterflyBehavior* b = Butterfly("B", Vector3(0, 1, 0));
    // The callback turns the lateral value of the disturbance into the despawn position: 0.5 gives
    // (0.5, 1, 0.2). That is about 0.54 from the start, already inside the leave radius of 1.
    b->Initialize(spots, [](ButterflyBehavior&, float lateral) { return Vector3(lateral, 1, 0.2f); });
    int left = 0, gone = 0;
    Subscription l = b->OnLeave.Subscribe([&](ButterflyBehavior*) { ++left; });
    Subscription g = b->OnDespawn.Subscribe([&](ButterflyBehavior*) { ++gone; });
    r.rt.Frame(DT);
    EXPECT_TRUE(b->CanDisturb());
    b->Disturb(0.5f);
    EXPECT_EQ(b->CurrentState(), State::Leave);
    EXPECT_FALSE(b->CanDisturb());
    EXPECT_EQ(b->DespawnPosition(), Vector3(0.5f, 1, 0.2f));
    r.Frames(20, DT);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(gone, 1) << "inside LeaveArriveRadius for many frames, told once";
}

// The order of materials with a list is checked on the package's butterflies (end-to-end test).
TEST_F(BehaviorTest, AnEmptyWingMaterialListKeepsTheMaterialAndStillCountsTheButterfly) {
    // The index is static and outlives a test, so only its growth can be checked, not its value.
    const int first = ButterflyBehavior::MaterialIndex();
    koitest::Graphics();
    const std::shared_ptr<Material> keep = koitest::FloatMaterial({"_Wing"});
    std::vector<MeshRenderer*> wings;
    for (int i = 0; i < 3; ++i) {
        wings.push_back(r.Add<MeshRenderer>(r.Make(fmt::format("Wing {}", i))));
        wings.back()->SetSharedMaterial(keep);
        Butterfly(
            fmt::format("B{}", i), Vector3(0, 1, 0),
            fmt::format(R"(, "_wingRenderer": {{"object": "Wing {}", "component": "MeshRenderer"}})", i));
    }
    r.rt.Frame(DT);
    EXPECT_EQ(ButterflyBehavior::MaterialIndex(), first + 3);
    for (MeshRenderer* w : wings) EXPECT_EQ(w->SharedMaterial(), keep);
}
