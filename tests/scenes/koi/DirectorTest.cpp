/*
 * Tests how many fish the koi pond holds and which ones come and go. The static helpers of
 * FishSceneDirector are checked with plain numbers, and FishSpawner is driven by hand through
 * spawning, despawning and reuse. The remaining tests run a director that turns activity into a
 * fish count and has the spawner follow it one fish at a time. They steer it by editing its onset
 * curve and decay while frames run, so the frame counts are chosen against the configured delays
 * and the dive and fade times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "KoiFixtures.h"
#include "radar/RadarDataAccessor.h"
#include "scenes/koi/FishAnimator.h"
#include "scenes/koi/FishBoidController.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/FishSceneDirector.h"
#include "scenes/koi/FishSpawner.h"

using namespace ambient;
using namespace ambient::koitest;

namespace {

// Two plain koi templates and a hero, spawned under "Pond".
FishSpawner* MakeSpawner(KoiRig& rig, int maxFish) {
    // The hero is created last, so right after this helper resolver.templates.back() is the hero's
    // template; a later test relies on that order. The templates and the pond are made before the
    // spawner because its JSON refers to them by name.
    for (const char* name : {"KoiA", "KoiB", "Hero"}) rig.Add<FishMovement>(rig.Template(name));
    rig.Make("Pond");
    auto* spawner = rig.Add<FishSpawner>(rig.Make("Spawner"), R"({"_normalFishPrefabs": ["KoiA", "KoiB"],
        "_heroFishPrefab": "Hero", "_fishParent": "Pond", "_spawnDiveDuration": 0.5, "_spawnFadeDuration": 0.5,
        "_despawnDiveDuration": 0.5, "_despawnFadeDuration": 0.5})");
    // Tests with a director pass 0 here, since the director puts its own count in this field.
    spawner->MaxFishCount = maxFish;
    return spawner;
}

}  // namespace

TEST(FishSceneDirectorTest, FishCountForActivityRoundsHalfToEven) {
    struct Case {
        int low, high;
        float activity;
        int fish;
    };
    // The count is interpolated from low to high and then rounded: 3 + 0.25 × 3 = 3.75 gives 4.
    // With low above high it runs downwards: 6 - 0.25 × 3 = 5.25 gives 5.
    const Case cases[] = {
        {3, 6, 0.0f, 3},       {3, 6, 1.0f, 6}, {3, 6, 0.25f, 4},  // 3.75
        {3, 6, 0.5f, 4},                                           // 4.5: to the even neighbour
        {3, 6, 0.8333334f, 6},                                     // 5.5
        {6, 3, 0.25f, 5},                                          // inverted response
        {4, 4, 0.7f, 4},                                           // fixed
        {3, 6, 1.5f, 6},                                           // activity beyond 1 clamps
    };
    for (const Case& c : cases)
        EXPECT_EQ(FishSceneDirector::TargetFishCount(c.low, c.high, c.activity), c.fish)
            << c.low << ".." << c.high << " at " << c.activity;
}

TEST(FishSceneDirectorTest, GetMaximumIsTheLargestNonNegativeValueOverTheMaximumClamped) {
    const std::vector<float> empty, negative{-3, -1}, mixed{0.5f, 2.0f, -7.0f}, big{9.0f};
    EXPECT_EQ(FishSceneDirector::GetMaximum(empty, 3), 0.0f);
    EXPECT_EQ(FishSceneDirector::GetMaximum(negative, 3), 0.0f);
    // The largest value is 2, and 2 / 4 = 0.5; the -7 plays no part although its magnitude is
    // greater.
    EXPECT_FLOAT_EQ(FishSceneDirector::GetMaximum(mixed, 4), 0.5f);
    // 9 / 3 = 3 is clamped to 1.
    EXPECT_EQ(FishSceneDirector::GetMaximum(big, 3), 1.0f);
    EXPECT_EQ(FishSceneDirector::GetMaximum(mixed, 0), 1.0f);  // no scale: any presence is full
    // With no value above zero the result stays 0, even where the maximum is 0 as well and a plain
    // ratio would be 0 / 0.
    EXPECT_EQ(FishSceneDirector::GetMaximum(negative, 0), 0.0f);
    EXPECT_EQ(FishSceneDirector::GetMaximum(mixed, -4), 0.0f);  // the formula's ratio is negative
    EXPECT_EQ(FishSceneDirector::GetMaximum(negative, -4), 0.0f);
    EXPECT_EQ(FishSceneDirector::GetMaximum(mixed, NAN), 0.0f);
}

TEST(FishSpawnerTest, TheHeroTakesTheLastPlaceAndLeavesFirst) {
    KoiRig rig;
    FishSpawner* spawner = MakeSpawner(rig, 6);
    std::vector<SceneObject*> spawned;
    // Six spawns fill the pond to its maximum: five plain fish, then the hero in the sixth place.
    for (int i = 0; i < 6; ++i) spawned.push_back(spawner->SpawnFish());
    EXPECT_EQ(spawner->ActiveFishCount(), 6);
    EXPECT_TRUE(spawner->HeroIsActive());
    EXPECT_EQ(spawned[5], spawner->HeroFish());
    EXPECT_EQ(spawned[5]->Name(), "Hero");
    EXPECT_EQ(spawner->ActiveNormalFish().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const std::string& n = spawned[static_cast<size_t>(i)]->Name();
        EXPECT_TRUE(n == "KoiA" || n == "KoiB") << n;
        EXPECT_EQ(spawned[static_cast<size_t>(i)]->GetTransform().Parent(),
                  &rig.rt.Find("Pond")->GetTransform());
    }

    SceneObject* first = spawner->DespawnFish();
    EXPECT_EQ(first, spawner->HeroFish());
    EXPECT_FALSE(spawner->HeroIsActive());
    // No frame has run since the call, so the fish stops counting as active at once and not when
    // its disappearing routine ends.
    EXPECT_EQ(spawner->ActiveFishCount(), 5);
    SceneObject* second = spawner->DespawnFish();
    EXPECT_NE(second, spawner->HeroFish());
    EXPECT_EQ(spawner->InactiveNormalFish().size(), 1u);
}

TEST(FishSpawnerTest, DespawnedFishFinishTheirRoutineInactiveAndComeBackRecycled) {
    KoiRig rig;
    // With room for three and only two spawned, the hero's place stays empty and both fish are
    // plain ones.
    FishSpawner* spawner = MakeSpawner(rig, 3);
    SceneObject* a = spawner->SpawnFish();
    SceneObject* b = spawner->SpawnFish();
    // One second of frames covers the 0.5 s dive and the 0.5 s fade of the spawn, so the despawn
    // starts from a settled fish.
    rig.Frames(60, 1.0f / 60.0f);
    std::vector<SceneObject*> done;
    SceneObject* leaving = spawner->DespawnFish([&](SceneObject* f) { done.push_back(f); });
    ASSERT_TRUE(leaving == a || leaving == b);
    EXPECT_TRUE(leaving->ActiveSelf());  // still diving away
    // Half of the one-second disappearance has passed here, so the callback must not have run; the
    // 40 frames after it bring the total to about 1.17 s.
    rig.Frames(30, 1.0f / 60.0f);
    EXPECT_TRUE(done.empty());
    rig.Frames(40, 1.0f / 60.0f);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], leaving);
    EXPECT_FALSE(leaving->ActiveSelf());
    // This is the second active fish of three, so the spawner picks a plain one and not the hero.
    EXPECT_EQ(spawner->SpawnFish(), leaving);  // the only inactive fish comes back, not a new copy
    EXPECT_TRUE(leaving->ActiveSelf());
}

TEST(FishSpawnerTest, DespawningWithNoFishLogsAndChangesNothing) {
    KoiRig rig;
    FishSpawner* spawner = MakeSpawner(rig, 6);
    EXPECT_EQ(spawner->DespawnFish(), nullptr);
    EXPECT_EQ(rig.log.Count("No fish to despawn."), 1u);
    EXPECT_EQ(spawner->ActiveFishCount(), 0);
    EXPECT_EQ(spawner->GetRandomActiveFish(), nullptr);
}

TEST(FishSpawnerTest, RandomActiveFishCoversTheHero) {
    KoiRig rig;
    FishSpawner* spawner = MakeSpawner(rig, 2);
    spawner->SpawnFish();
    SceneObject* hero = spawner->SpawnFish();
    ASSERT_EQ(hero, spawner->HeroFish());
    std::set<SceneObject*> seen;
    // If both fish are equally likely, 200 draws that miss one of them are practically impossible,
    // so the test does not depend on a seed.
    for (int i = 0; i < 200; ++i) seen.insert(spawner->GetRandomActiveFish());
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen.count(hero));
}

TEST(FishSceneDirectorTest, FishCountRisesToTheFullCountOneAtATimeAndFallsBack) {
    KoiRig rig;
    FishSpawner* spawner = MakeSpawner(rig, 0);
    rig.Add<RadarDataAccessor>(rig.Make("Radar"));
    SceneObject* director = rig.Make("Director");
    rig.Add<FishBoidController>(rig.Make("Boids", director));
    // Presence gains 0.5 activity per second against a decay of 0.1.
    auto* d = rig.Add<FishSceneDirector>(
        director, R"({"_fishSpawner": {"object": "Spawner", "component": "FishSpawner"},
        "_fishActivityOnsetCurve": [{"time": 0, "value": 0.5}], "_fishActivityDecay": 0.1,
        "_fishActivityDelaySeconds": 1, "_fishDepthChangeInterval": 1000})");
    std::vector<std::pair<float, int>> changes;
    int last = 0;
    float t = 0;
    // The clock t carries on from one run to the next, so the recorded times can be compared
    // across both. Looking at the count after each frame also catches two fish changing in the
    // same frame.
    auto run = [&](float seconds) {
        for (float end = t + seconds; t < end; t += 0.05f) {
            rig.rt.Frame(0.05f);
            const int n = spawner->ActiveFishCount();
            if (n != last) {
                EXPECT_EQ(std::abs(n - last), 1) << "at " << t;
                changes.emplace_back(t, n);
                last = n;
            }
        }
    };
    // Activity grows by 0.5 - 0.1 = 0.4 per second and is full after about 2.5 s. The six fish
    // then need at least five gaps of one second, which fit in the 10 s.
    run(10.0f);
    EXPECT_EQ(rig.log.Count("Started scene director."), 1u);
    EXPECT_EQ(spawner->MaxFishCount, 6);
    EXPECT_EQ(last, 6);
    EXPECT_TRUE(spawner->HeroIsActive());
    EXPECT_FLOAT_EQ(d->Activity(), 1.0f);
    // The delay is 1 s; the slightly lower limit allows for rounding in the summed frame times.
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_GE(changes[i].first - changes[i - 1].first, 0.99f);

    // With no gain left, the decay of 0.1 per second takes activity from 1 to 0 in 10 s. The 20 s
    // run leaves time for the three departures that bring the count from 6 to 3, the hero among
    // them.
    rig.Edit(*d, R"({"_fishActivityOnsetCurve": [{"time": 0, "value": 0}]})");
    const size_t rising = changes.size();
    run(20.0f);
    EXPECT_EQ(last, 3);
    EXPECT_FALSE(spawner->HeroIsActive());
    EXPECT_EQ(changes.size(), rising + 3);
    // The flock must lose the despawned fish too, or the boids would go on steering around fish
    // that have left.
    EXPECT_EQ(d->BoidController()->Simulator()->Boids().size(), 3u);
}

// Counts far beyond any pond are cut with a warning naming each field; counts at the int limits
// (whose difference overflowed) and below zero are kept in range.
TEST(FishSceneDirectorTest, CountsBeyondAnyPondAreCutWithAWarning) {
    KoiRig rig;
    FishSpawner* spawner = MakeSpawner(rig, 0);
    SceneObject* director = rig.Make("Director");
    rig.Add<FishSceneDirector>(director,
                               R"({"_fishSpawner": {"object": "Spawner", "component": "FishSpawner"},
        "_fishCount": 1000000000, "_fishLowCount": -5,
        "_dragonflyCount": 2147483647, "_dragonflyMinCount": -2147483648})");
    rig.rt.Frame(0.05f);
    // A warning given on each frame would be counted twice by now.
    rig.rt.Frame(0.05f);
    EXPECT_EQ(spawner->MaxFishCount, FishSceneDirector::MAX_FISH);
    EXPECT_EQ(rig.log.Count("FishSceneDirector: _fishCount 1000000000 is more than 1024; keeping 1024"), 1u);
    EXPECT_EQ(rig.log.Count("_dragonflyCount 2147483647 is more than 256"), 1u);
    EXPECT_EQ(rig.log.Count("_fishLowCount"), 0u) << "a negative count is raised quietly";
    EXPECT_EQ(rig.log.Count("_dragonflyMinCount"), 0u);
}

// A fish taken back while it still disappears (its routine stopped, never released) keeps one
// tail-flick subscription, and loses it when it finally leaves.
TEST(FishSceneDirectorTest, AFishRespawnedWhileDisappearingIsSubscribedOnce) {
    KoiRig rig;
    FishSpawner* spawner = MakeSpawner(rig, 0);
    // Added to the template before anything is spawned, so the hero's copy comes with its own
    // animator; the checks below make sure they look at the copy.
    FishAnimator* animator = rig.Add<FishAnimator>(rig.resolver.templates.back());  // the hero's
    rig.Add<RadarDataAccessor>(rig.Make("Radar"));
    SceneObject* director = rig.Make("Director");
    rig.Add<FishBoidController>(rig.Make("Boids", director));
    auto* d = rig.Add<FishSceneDirector>(
        director, R"({"_fishSpawner": {"object": "Spawner", "component": "FishSpawner"}, "_fishCount": 1,
        "_fishLowCount": 0, "_fishActivityOnsetCurve": [{"time": 0, "value": 20}], "_fishActivityDecay": 0,
        "_fishActivityDelaySeconds": 0.1, "_fishDepthChangeInterval": 1000})");
    // Changes gain and decay on the running director. At 20 per second a 0.05 s frame moves
    // activity by 20 × 0.05 = 1, so a single frame takes it from one end to the other.
    auto onset = [&](float gain, float decay) {
        rig.Edit(*d, fmt::format(R"({{"_fishActivityOnsetCurve": [{{"time": 0, "value": {}}}],
            "_fishActivityDecay": {}}})",
                                 gain, decay));
    };
    // The full count is 1, so the first place is also the last one and the only fish is the hero.
    rig.Frames(20, 0.05f);
    SceneObject* hero = spawner->HeroFish();
    ASSERT_NE(hero, nullptr);
    FishAnimator* heroAnimator = hero->GetComponentInChildren<FishAnimator>(true);
    ASSERT_NE(heroAnimator, nullptr);
    ASSERT_NE(heroAnimator, animator);
    EXPECT_EQ(heroAnimator->OnTailFlick.Count(), 1u);

    onset(0, 20);  // leaves: the disappear routine takes a second
    // Four frames are 0.2 s: longer than the 0.1 s delay between changes, but well short of the
    // one-second disappearance.
    rig.Frames(4, 0.05f);
    ASSERT_EQ(spawner->ActiveFishCount(), 0);
    EXPECT_TRUE(hero->ActiveSelf());
    onset(20, 0);  // back before it has gone
    rig.Frames(4, 0.05f);
    ASSERT_EQ(spawner->ActiveFishCount(), 1);
    EXPECT_EQ(spawner->HeroFish(), hero);
    // A second subscription on respawn would give 2 here, and each tail flick would then be
    // handled twice.
    EXPECT_EQ(heroAnimator->OnTailFlick.Count(), 1u);

    onset(0, 20);
    // Three seconds let the disappearance run to its end, where the fish is deactivated and its
    // subscription removed.
    rig.Frames(60, 0.05f);
    EXPECT_FALSE(hero->ActiveSelf());
    EXPECT_EQ(heroAnimator->OnTailFlick.Count(), 0u);
}
