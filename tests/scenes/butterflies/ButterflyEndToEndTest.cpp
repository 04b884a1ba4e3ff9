#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/RadarTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/butterflies/ButterfliesTypes.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#include "scenes/butterflies/FlowerAnimator.h"
#include "scenes/butterflies/LandingSpot.h"
#include "signal/SignalTypes.h"

using namespace ambient;
using ::testing::UnorderedElementsAre;

namespace {

class RecordingHost : public IHostConnection {
public:
    std::vector<std::string> calls;
    void Call(std::string_view method, std::string_view text) override {
        calls.push_back(fmt::format("{}(\"{}\")", method, text));
    }
};

constexpr float DT = 1.0f / 30.0f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The garden package as the device runs it: ten calm minutes, a visitor, a crowd, an empty room.
TEST(ButterflyEndToEndTest, FillsWhenCalmFleesFromAVisitorHoldsBackForACrowdAndRefills) {
    const std::string package = std::string(AMBIENT_BINARY_DIR "/packages/butterflies.ambpkg");
    ASSERT_TRUE(std::filesystem::exists(package)) << package;
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterButterfliesTypes();
    RecordingHost host;
    AmbientApp app(&host);
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": 9, "assetBundlePath": "{}"}})", package));
    // The load's frames move no time, so a slow machine starts the garden at the same moment as a
    // fast one (the spawn schedule and the warm-up run on the scene clock).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        app.Frame(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_THAT(host.calls, UnorderedElementsAre("onUnitySceneLoadedSuccessfully(\"9\")",
                                                 "onRadarEnabledSceneStarted(\"\")"));
    Runtime& rt = app.GetRuntime();
    auto* director = rt.FindObjectOfType<ButterflySceneDirector>();
    ASSERT_NE(director, nullptr);
    const ButterflySceneSettings& settings = *director->Settings();
    const size_t most = static_cast<size_t>(settings.ButterflyCount + settings.ExtraCountOnTransition);
    const std::vector<LandingSpot*> spots = rt.FindObjectsOfType<LandingSpot>();
    const std::vector<FlowerAnimator*> flowers = rt.FindObjectsOfType<FlowerAnimator>();
    ASSERT_FALSE(spots.empty());

    double t = 0;
    size_t last = director->ButterflyCount();
    int spawnsWhileActive = 0, departures = 0, landingsOnDisturbed = 0, spawns = 0;
    double firstFull = -1;
    int pausesWhileFilling = 0, spawnsInWarmup = 0;
    float burst = 0, peakActivity = 0;
    std::map<const ButterflyBehavior*, ButterflyBehavior::State> states;
    std::set<const ButterflyBehavior*> leaving;
    auto run = [&](RadarFeed& feed, double seconds) {
        for (const double end = t + seconds; t < end; t += DT) {
            while (feed.Due(t)) app.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
            const float activityBefore = director->OverallActivity();
            app.Frame(DT);
            const size_t n = director->ButterflyCount();
            peakActivity = std::max(peakActivity, director->OverallActivity());
            ASSERT_LE(n, most) << "at " << t;
            if (n > last) {
                // The fill and a replacement after a departure may land in one frame; the fill alone
                // adds one a frame.
                if (firstFull < 0) {
                    EXPECT_EQ(n - last, 1u) << "one spawn per frame, at " << t;
                }
                spawns += static_cast<int>(n - last);
                if (rt.GetClock().Now() < settings.AnimationWarmup) ++spawnsInWarmup;
                if (activityBefore > settings.ButterflySpawnActivityThreshold &&
                    director->OverallActivity() > settings.ButterflySpawnActivityThreshold)
                    ++spawnsWhileActive;
            }
            // Once the first butterfly is in, the garden fills one a frame without a pause.
            if (firstFull < 0 && last > 0 && n == last) ++pausesWhileFilling;
            if (n == static_cast<size_t>(settings.ButterflyCount) && firstFull < 0) firstFull = t;
            last = n;
            std::map<const LandingSpot*, int> resting;
            std::map<const ButterflyBehavior*, ButterflyBehavior::State> now;
            for (ButterflyBehavior* b : director->Butterflies()) {
                const ButterflyMovement* m = b->Movement();
                ASSERT_TRUE(Finite(b->Position())) << "at " << t;
                ASSERT_TRUE(std::isfinite(m->WingPosition()) && std::isfinite(m->LowerPosition()))
                    << "at " << t;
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
                ASSERT_EQ(count, 1) << "one butterfly per spot, at " << t;
                ASSERT_TRUE(spot->IsOccupied());
            }
            states = std::move(now);
            for (const FlowerAnimator* f : flowers) burst = std::max(burst, f->SwayAmplitude());
        }
    };

    RadarFeed calm = RadarFeed::Open("sim:empty");
    run(calm, 60.0);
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
    run(calm, 540.0);  // ten calm minutes in all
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

    RadarFeed visitor = RadarFeed::Open("sim:walk");
    run(visitor, 40.0);
    EXPECT_GT(burst, calmBurst) << "the flowers in front of the visitor shake";
    EXPECT_GT(departures, 0) << "butterflies in front of the visitor leave";
    EXPECT_EQ(landingsOnDisturbed, 0);

    RadarFeed crowd = RadarFeed::Open("sim:crowd");
    peakActivity = 0;
    run(crowd, 30.0);
    EXPECT_GT(peakActivity, settings.ButterflySpawnActivityThreshold);
    EXPECT_EQ(spawnsWhileActive, 0);

    RadarFeed empty = RadarFeed::Open("sim:empty");
    run(empty, 120.0);
    // Replacements may have come in above the target while the others were still leaving; only
    // disturbances ever take butterflies away.
    EXPECT_GE(last, static_cast<size_t>(settings.ButterflyCount)) << "the garden refills";
    EXPECT_GT(spawns, settings.ButterflyCount);
    // Departed butterflies are gone from the scene, not only from the director's list.
    EXPECT_EQ(rt.FindObjectsOfType<ButterflyBehavior>().size(), director->ButterflyCount());

    host.calls.clear();
    app.PostMessage("UnityShim", "UnloadCurrentScene", "");
    const auto unloadDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.calls.size() < 2 && std::chrono::steady_clock::now() < unloadDeadline) {
        app.Frame(DT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0], "onRadarEnabledSceneDestroyed(\"\")");
}
