#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GardenPackage.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#include "scenes/butterflies/FlowerAnimator.h"
#include "scenes/butterflies/LandingSpot.h"
#include "tests/support/PackageHost.h"

using namespace ambient;

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The garden package as the device runs it: ten calm minutes, a visitor, a crowd, an empty room.
TEST(ButterflyEndToEndTest, FillsWhenCalmFleesFromAVisitorHoldsBackForACrowdAndRefills) {
    butterflytest::RegisterGardenTypes();
    PackageHost garden;
    ASSERT_TRUE(garden.Load("butterflies", 9));
    Runtime& rt = garden.GetRuntime();
    auto* director = rt.FindObjectOfType<ButterflySceneDirector>();
    ASSERT_NE(director, nullptr);
    const ButterflySceneSettings& settings = *director->Settings();
    const size_t most = static_cast<size_t>(settings.ButterflyCount + settings.ExtraCountOnTransition);
    const std::vector<LandingSpot*> spots = rt.FindObjectsOfType<LandingSpot>();
    const std::vector<FlowerAnimator*> flowers = rt.FindObjectsOfType<FlowerAnimator>();
    ASSERT_FALSE(spots.empty());

    size_t last = director->ButterflyCount();
    int spawnsWhileActive = 0, departures = 0, landingsOnDisturbed = 0, spawns = 0;
    double firstFull = -1;
    int pausesWhileFilling = 0, spawnsInWarmup = 0;
    float burst = 0, peakActivity = 0;
    std::map<const ButterflyBehavior*, ButterflyBehavior::State> states;
    std::set<const ButterflyBehavior*> leaving;
    // Nothing runs between frames: the activity after one frame is the activity before the next.
    float activity = director->OverallActivity();
    auto watch = [&] {
        const float activityBefore = activity;
        activity = director->OverallActivity();
        const size_t n = director->ButterflyCount();
        peakActivity = std::max(peakActivity, director->OverallActivity());
        ASSERT_LE(n, most) << "at " << garden.t;
        if (n > last) {
            // The fill and a replacement after a departure may land in one frame; the fill alone
            // adds one a frame.
            if (firstFull < 0) {
                EXPECT_EQ(n - last, 1u) << "one spawn per frame, at " << garden.t;
            }
            spawns += static_cast<int>(n - last);
            if (rt.GetClock().Now() < settings.AnimationWarmup) ++spawnsInWarmup;
            if (activityBefore > settings.ButterflySpawnActivityThreshold &&
                director->OverallActivity() > settings.ButterflySpawnActivityThreshold)
                ++spawnsWhileActive;
        }
        // Once the first butterfly is in, the garden fills one a frame without a pause.
        if (firstFull < 0 && last > 0 && n == last) ++pausesWhileFilling;
        if (n == static_cast<size_t>(settings.ButterflyCount) && firstFull < 0) firstFull = garden.t;
        last = n;
        std::map<const LandingSpot*, int> resting;
        std::map<const ButterflyBehavior*, ButterflyBehavior::State> now;
        for (ButterflyBehavior* b : director->Butterflies()) {
            const ButterflyMovement* m = b->Movement();
            ASSERT_TRUE(Finite(b->Position())) << "at " << garden.t;
            ASSERT_TRUE(std::isfinite(m->WingPosition()) && std::isfinite(m->LowerPosition()))
                << "at " << garden.t;
            now[b] = b->CurrentState();
            if (b->CurrentState() == ButterflyBehavior::State::Rest) {
                LandingSpot* spot = b->ChosenLandingSpot();
                ++resting[spot];
                auto before = states.find(b);
                if (spot && spot->IsDisturbed() && before != states.end() &&
                    before->second != ButterflyBehavior::State::Rest)
                    ++landingsOnDisturbed;
            }
            if (b->CurrentState() == ButterflyBehavior::State::Leave && leaving.insert(b).second)
                ++departures;
        }
        for (auto& [spot, count] : resting) {
            ASSERT_EQ(count, 1) << "one butterfly per spot, at " << garden.t;
            ASSERT_TRUE(spot->IsOccupied());
        }
        states = std::move(now);
        for (const FlowerAnimator* f : flowers) burst = std::max(burst, f->SwayAmplitude());
    };

    garden.Run("sim:empty", 60.0, watch);
    // The first butterflies of the runtime wear the palettes in turn, in creation order.
    const char* palettes[] = {"WingMonarch", "WingAzure", "WingLemon", "WingPeacock", "WingLilac"};
    for (size_t i = 0; i < director->Butterflies().size(); ++i) {
        SceneObject& o = director->Butterflies()[i]->GetSceneObject();
        for (const char* wing : {"Wings/Left/Fore", "Wings/Right/Hind"}) {
            SceneObject* part = o.FindChild(wing);
            ASSERT_NE(part, nullptr) << wing;
            const Material* m = part->GetComponent<MeshRenderer>()->SharedMaterial().get();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Name(), palettes[i % 5]) << "butterfly " << i << " " << wing;
        }
    }
    garden.Run("sim:empty", 540.0, watch);  // ten calm minutes in all
    // A try in the warm-up waits a spawn interval; after it the garden fills one butterfly a frame.
    EXPECT_EQ(spawnsInWarmup, 0);
    EXPECT_GE(firstFull, 0.0);
    EXPECT_LE(firstFull, settings.AnimationWarmup + settings.MaxButterflySpawnInterval + 1.0);
    EXPECT_EQ(pausesWhileFilling, 0);
    EXPECT_EQ(last, static_cast<size_t>(settings.ButterflyCount));
    int occupied = 0;
    for (const LandingSpot* s : spots) occupied += s->IsOccupied();
    EXPECT_GT(occupied, 0) << "butterflies rest on the flowers";
    const float calmBurst = burst;

    garden.Run("sim:walk", 40.0, watch);
    EXPECT_GT(burst, calmBurst) << "the flowers in front of the visitor shake";
    EXPECT_GT(departures, 0) << "butterflies in front of the visitor leave";
    EXPECT_EQ(landingsOnDisturbed, 0);

    peakActivity = 0;
    garden.Run("sim:crowd", 30.0, watch);
    EXPECT_GT(peakActivity, settings.ButterflySpawnActivityThreshold);
    EXPECT_EQ(spawnsWhileActive, 0);

    garden.Run("sim:empty", 120.0, watch);
    // Replacements may have come in above the target while the others were still leaving; only
    // disturbances ever take butterflies away.
    EXPECT_GE(last, static_cast<size_t>(settings.ButterflyCount)) << "the garden refills";
    EXPECT_GT(spawns, settings.ButterflyCount);
    // Departed butterflies are gone from the scene, not only from the director's list.
    EXPECT_EQ(rt.FindObjectsOfType<ButterflyBehavior>().size(), director->ButterflyCount());

    const std::vector<std::string> calls = garden.Unload();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "onRadarEnabledSceneDestroyed(\"\")");
}
