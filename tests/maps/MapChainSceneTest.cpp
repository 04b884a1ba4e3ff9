#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/Runtime.h"
#include "maps/MapsTypes.h"
#include "maps/VerticalBowlCorrectionMap.h"
#include "maps/VerticalDepthMap.h"
#include "radar/RadarData.h"
#include "radar/sim/RadarFeed.h"

namespace ambient {
namespace {

// The tile walls' column chain, as content/mapchain wires it, fed by the simulator's walker.
class MapChainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterMapsTypes();
        path = std::filesystem::temp_directory_path() / fmt::format("mapchain-{}.ambpkg", ::getpid());
        PackageBuilder builder;
        builder.AddDirectory(std::filesystem::path(AMBIENT_SOURCE_DIR) / "content" / "mapchain");
        builder.Write(path);
    }
    void TearDown() override { std::filesystem::remove(path); }

    void LoadScene() {
        packages.LoadFromFile(path.string());
        auto op = scenes.LoadSceneAsync("scenes/MapChain.json");
        for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
            runtime.Frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(op->IsDone());
        ASSERT_FALSE(op->Failed()) << op->Error();
    }

    // The column of the largest value of row 0; -1 for an empty row.
    static int PeakColumn(std::span<const float> map, int width) {
        int peak = -1;
        for (int x = 0; x < width; ++x)
            if (map[static_cast<size_t>(x)] > 0.0f &&
                (peak < 0 || map[static_cast<size_t>(x)] > map[static_cast<size_t>(peak)]))
                peak = x;
        return peak;
    }

    std::filesystem::path path;
    Runtime runtime;
    PackageManager packages{runtime};
    SceneManager scenes{packages};
};

TEST_F(MapChainSceneTest, PeakColumnFollowsTheWalker) {
    LoadScene();
    SceneObject* bowlObject = runtime.Find("Bowl Correction");
    ASSERT_TRUE(bowlObject);
    auto* bowl = bowlObject->GetComponent<VerticalBowlCorrectionMap>();
    ASSERT_TRUE(bowl);

    // The walker enters from the left (0 to 3.25 s), stands at the centre (to 7.25 s), leaves to the
    // right (to 10.5 s). The chain shows the peak at the side the walker is on, at the middle while they
    // stand, and nothing once the column windows have run dry.
    struct Phase {
        double from, to;
        int lowest = 99, highest = -99;
    } entering{0.5, 2.5}, standing{4.0, 7.0}, leaving{8.5, 10.5}, gone{12.0, 14.0};
    Phase* phases[] = {&entering, &standing, &leaving, &gone};

    RadarFeed feed = RadarFeed::FromScenario(RadarScenario(RadarScenario::Kind::Walk));
    const double dt = 1.0 / 60.0;
    double t = 0.0;
    for (int frame = 0; frame < 14 * 60; ++frame) {
        while (feed.Due(t)) ASSERT_TRUE(runtime.DeliverMessage("RadarData", "UpdateData", feed.NextFrame()));
        runtime.Frame(dt);
        t += dt;
        ASSERT_TRUE(bowl->IsReady());
        ASSERT_EQ(bowl->GetWidth(), 12);
        const int peak = PeakColumn(bowl->GetMap(), 12);
        for (Phase* p : phases)
            if (t >= p->from && t < p->to) {
                p->lowest = std::min(p->lowest, peak);
                p->highest = std::max(p->highest, peak);
            }
    }
    EXPECT_GE(entering.lowest, 0);
    EXPECT_LE(entering.highest, 4);
    EXPECT_GE(standing.lowest, 5);
    EXPECT_LE(standing.highest, 6);
    EXPECT_GE(leaving.lowest, 7);
    EXPECT_EQ(gone.lowest, -1);
    EXPECT_EQ(gone.highest, -1);

    // One recomputation of the chain per radar frame, however often it was read.
    auto* vertical = runtime.Find("Vertical Depth")->GetComponent<VerticalDepthMap>();
    EXPECT_EQ(vertical->currentFrameIndex, feed.FramesSent());
}

}  // namespace
}  // namespace ambient
