#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "KoiFixtures.h"
#include "radar/sim/RadarSimulator.h"
#include "scenes/koi/FishMovement.h"

using namespace ambient;

namespace {

constexpr float DT = 1.0f / 30.0f;
constexpr float POND_WIDTH = 17.7778f;
constexpr double RADAR_INTERVAL = 0.1;

// The koi package running on the radar simulator, without drawing: the response is the package's
// tuning on the scene logic, and a viewer would see exactly these fish positions.
class KoiResponse {
public:
    bool Load(std::int64_t wallClock) {
        koitest::Graphics();
        koitest::RegisterPondTypes();
        rt = std::make_unique<Runtime>();
        rt->GetClock().SetWallClock([wallClock] { return wallClock; });
        return scene.Load(*rt, DT);
    }

    // One frame with `room` in front of the radar (a radar frame every tenth of a second).
    void Step(const SimRoom& room) {
        if (t >= nextRadar) {
            sim.Render(room, frame);
            RadarSimulator::WriteJson(frame, json);
            rt->PostMessage("RadarData", "UpdateData", json);
            nextRadar += RADAR_INTERVAL;
        }
        rt->Frame(DT);
        t += DT;
    }

    float FastestFish() const {
        float v = 0;
        for (FishMovement* f : rt->FindObjectsOfType<FishMovement>())
            v = std::max(v, f->Velocity().Magnitude());
        return v;
    }

    // Mean x of the fish in the pond, and how many there are.
    float MeanFishX(int& count) const {
        double sum = 0;
        count = 0;
        for (FishMovement* f : rt->FindObjectsOfType<FishMovement>()) {
            sum += f->Position().x;
            ++count;
        }
        return count ? static_cast<float>(sum / count) : 0.0f;
    }

    std::unique_ptr<Runtime> rt;
    koitest::PondScene scene;
    RadarSimulator sim{7};
    RadarSource frame;
    std::string json;
    double t = 0, nextRadar = 0;
};

// Where the pond puts a visitor standing at x metres, `distance` from the screen: the radar's
// columns span its 90-degree view from left to right, and the pond spans the columns.
float MappedX(float x, float distance) {
    const float azimuth = std::atan2(x, distance) * 180.0f / 3.14159265f;
    return (0.5f + azimuth / RadarSimulator::FIELD_OF_VIEW_DEG) * POND_WIDTH;
}

SimRoom Visitor(float x, float distance, float vx) {
    SimRoom room;
    room.people[0] = {x, distance, 1.75f, vx, 0.0f};
    room.count = 1;
    return room;
}

}  // namespace

// A visitor walks in from the side and stands still; within three seconds of standing the fish have
// gathered around the place in the pond that stands for them: their mean x within 3 units (under two
// fish lengths; the pond is 17.8 wide, and an idle pond's mean sits near its middle, 4.3 units from
// a visitor standing a metre off centre). They come briskly but never dart: no fish is faster than
// 3 units (under two body lengths) a second.
TEST(KoiResponseTest, FishGatherWhereTheVisitorStandsWithinThreeSeconds) {
    constexpr float NEAR = 3.0f, FASTEST = 3.0f;
    const struct {
        const char* name;
        float from, to;  // metres across, walking in from `from` and standing at `to`
    } cases[] = {{"left", -2.6f, -1.0f}, {"right", 2.6f, 1.0f}, {"centre", -2.6f, 0.0f}};
    // Three wall clocks: three seeds of the pond's randomness, both scenery layouts among them.
    for (const std::int64_t clock : {1767225600123LL, 1767225600456LL, 1767225600789LL})
        for (const auto& c : cases) {
            KoiResponse pond;
            if (!pond.Load(clock)) GTEST_SKIP() << "koi package not built";
            // Ten seconds of empty room first, so the pond has settled into its idle state.
            for (int i = 0; i < 300; ++i) pond.Step(SimRoom{});
            const float distance = 2.5f, speed = 0.8f;
            const float direction = c.to > c.from ? 1.0f : -1.0f;
            float fastest = 0;
            for (float x = c.from; direction * (c.to - x) > 0; x += direction * speed * DT) {
                pond.Step(Visitor(x, distance, direction * speed));
                fastest = std::max(fastest, pond.FastestFish());
            }
            for (int i = 0; i < 90; ++i) {
                pond.Step(Visitor(c.to, distance, 0.0f));
                fastest = std::max(fastest, pond.FastestFish());
            }
            const float target = MappedX(c.to, distance);
            int fish = 0;
            const float mean = pond.MeanFishX(fish);
            EXPECT_GE(fish, 3) << c.name << " " << clock;
            EXPECT_NEAR(mean, target, NEAR)
                << c.name << " " << clock << ": the visitor stands at pond x " << target;
            EXPECT_LE(fastest, FASTEST) << c.name << " " << clock;
        }
}

// Nobody in the room for a minute: the fish use the whole pond, not one edge. Each half holds at
// least a quarter of the fish-seconds, and the fish's mean x crosses the middle.
TEST(KoiResponseTest, InAnEmptyRoomTheFishVisitBothHalvesOfThePond) {
    for (const std::int64_t clock : {1767225600123LL, 1767225600456LL, 1767225600789LL}) {
        KoiResponse pond;
        if (!pond.Load(clock)) GTEST_SKIP() << "koi package not built";
        double left = 0, right = 0;
        bool meanLeft = false, meanRight = false;
        for (int i = 0; i < 60 * 30; ++i) {
            pond.Step(SimRoom{});
            int n = 0;
            const float mean = pond.MeanFishX(n);
            if (n == 0) continue;
            for (FishMovement* f : pond.rt->FindObjectsOfType<FishMovement>())
                (f->Position().x < POND_WIDTH / 2 ? left : right) += DT;
            meanLeft |= mean < POND_WIDTH / 2 - 0.5f;
            meanRight |= mean > POND_WIDTH / 2 + 0.5f;
        }
        const double total = left + right;
        ASSERT_GT(total, 0);
        EXPECT_GE(left / total, 0.25) << clock << ": left " << left << " s, right " << right << " s";
        EXPECT_GE(right / total, 0.25) << clock << ": left " << left << " s, right " << right << " s";
        EXPECT_TRUE(meanLeft && meanRight) << clock;
    }
}
