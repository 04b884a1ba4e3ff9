#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "KoiFixtures.h"
#include "boids/BoidsTypes.h"
#include "engine/render/RenderTypes.h"
#include "radar/RadarTypes.h"
#include "scenes/koi/FishSceneDirector.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/KoiTypes.h"
#include "signal/SignalTypes.h"
#include "tests/support/PackageHost.h"

using namespace ambient;
using ::testing::StartsWith;

// The koi package through the host bridge as scene 7, fed the simulator's walk and then an empty room.
TEST(KoiEndToEndTest, LoadsReactsToTheVisitorOneFishAtATimeAndUnloads) {
    koitest::Graphics();  // the art needs a context; the logic runs without one too
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterBoidsTypes();
    RegisterKoiTypes();
    PackageHost pond;
    ASSERT_TRUE(pond.Load("koi", 7));
    FishSpawner* spawner = pond.GetRuntime().FindObjectOfType<FishSpawner>();
    ASSERT_NE(spawner, nullptr);
    auto* director = pond.GetRuntime().FindObjectOfType<FishSceneDirector>();

    std::vector<std::pair<double, int>> counts;  // (time, fish) at every change
    int last = spawner->ActiveFishCount();
    auto count = [&] {
        if (const int n = spawner->ActiveFishCount(); n != last) {
            EXPECT_EQ(std::abs(n - last), 1) << "at " << pond.t;
            counts.emplace_back(pond.t, n);
            last = n;
        }
    };
    pond.Run("sim:empty", 8.0, count);
    EXPECT_EQ(last, 3) << "an empty room holds the low count";
    const size_t settled = counts.size();

    const double walkStart = pond.t;
    pond.Run("sim:walk", 3 * 14.0, count);  // three visits: in, stand, out, gone
    int peak = 0;
    for (auto& [when, n] : counts) peak = std::max(peak, n);
    EXPECT_GT(peak, 3) << "activity " << director->Activity();
    EXPECT_LE(peak, 6);
    ASSERT_GT(counts.size(), settled);
    EXPECT_GT(counts[settled].first, walkStart);

    pond.Run("sim:empty", 60.0, count);
    EXPECT_EQ(last, 3) << "back to the low count once the room is empty";
    // The package pauses 0.6 s after each spawn or despawn; a frame's rounding either way.
    for (size_t i = settled + 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i].first - counts[i - 1].first, 0.6 - PackageHost::DT);

    const std::vector<std::string> calls = pond.Unload();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "onRadarEnabledSceneDestroyed(\"\")");
    EXPECT_THAT(calls[1], StartsWith("onUnityUnloadRequestCompleted("));
}
