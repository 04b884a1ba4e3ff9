#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "GardenPackage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#include "tests/support/PackageHost.h"

using namespace ambient;

namespace {

// How evenly the flying butterflies cross a 1920 × 1080 screen at 30 frames a second, from where
// they are drawn: per flight (a run of frames in the air and on the screen), the per-frame steps in
// pixels.
struct Evenness {
    double variation = 0;  // mean over flights of the steps' standard deviation / their mean
    double judder = 0;     // mean over flights of RMS(step − mean of its two neighbours) / mean step
    int flights = 0;
    int frames = 0;
};

Evenness Fly(bool interpolate) {
    butterflytest::RegisterGardenTypes();
    PackageHost garden;
    if (!garden.Load("butterflies", 9)) return {};
    Runtime& rt = garden.GetRuntime();
    auto* director = rt.FindObjectOfType<ButterflySceneDirector>();
    Camera* camera = Camera::Main();
    if (!director || !camera) return {};
    camera->SetPixelSize(1920, 1080);

    std::map<const ButterflyMovement*, std::vector<Vector3>> flight;  // the current one of each
    std::vector<std::vector<Vector3>> flights;
    bool recording = false;
    rt.SetRenderHook([&] {
        for (ButterflyBehavior* b : director->Butterflies()) {
            ButterflyMovement* m = b->Movement();
            Rigidbody* body = m ? m->Body() : nullptr;
            if (!body) continue;
            // The package asks for interpolation; the run without it shows the garden as it was.
            if (!interpolate) body->SetInterpolation(RigidbodyInterpolation::None);
            if (!recording) continue;
            std::vector<Vector3>& f = flight[m];
            const Vector3 p = camera->WorldToScreenPoint(body->GetTransform().Position());
            // A flight ends where the butterfly lands or leaves the screen.
            if (body->IsKinematic() || p.x < 0 || p.x > 1920 || p.y < 0 || p.y > 1080 || p.z <= 0) {
                if (f.size() > 10) flights.push_back(f);
                f.clear();
                continue;
            }
            f.push_back(p);
        }
    });
    garden.Run("sim:empty", 8.0);  // the first ones are on their way in
    recording = true;
    garden.Run("sim:empty", 10.0);
    for (auto& [m, f] : flight)
        if (f.size() > 10) flights.push_back(f);

    Evenness e;
    for (const std::vector<Vector3>& f : flights) {
        std::vector<double> steps;
        for (size_t i = 1; i < f.size(); ++i)
            steps.push_back(std::hypot(f[i].x - f[i - 1].x, f[i].y - f[i - 1].y));
        double mean = 0, var = 0, jitter = 0;
        for (double s : steps) mean += s;
        mean /= double(steps.size());
        if (mean < 0.5) continue;  // hovering in place: no step to judge
        for (double s : steps) var += (s - mean) * (s - mean);
        for (size_t i = 1; i + 1 < steps.size(); ++i) {
            const double d = steps[i] - 0.5 * (steps[i - 1] + steps[i + 1]);
            jitter += d * d;
        }
        e.variation += std::sqrt(var / double(steps.size())) / mean;
        e.judder += std::sqrt(jitter / double(steps.size() - 2)) / mean;
        e.frames += int(f.size());
        ++e.flights;
    }
    if (e.flights > 0) {
        e.variation /= e.flights;
        e.judder /= e.flights;
    }
    return e;
}

// The garden's butterflies step by 50 Hz physics and are drawn at 30 frames a second. Drawn at their
// physics poses they cross the screen by one step in some frames and two in others; drawn between
// their last two poses (as the package asks) each frame's step follows the flight itself. The same
// flights both times: drawing never changes the physics.
TEST(GardenFlightEvennessTest, FlyingButterfliesCrossTheScreenEvenly) {
    const Evenness before = Fly(false);
    const Evenness after = Fly(true);
    std::printf("flights %d (%d frames): step variation %.3f -> %.3f, judder %.3f -> %.3f\n", after.flights,
                after.frames, before.variation, after.variation, before.judder, after.judder);
    ASSERT_GE(after.flights, 5);
    EXPECT_EQ(before.flights, after.flights);
    EXPECT_LT(after.judder, 0.5 * before.judder);
    EXPECT_LT(after.variation, before.variation);
}

}  // namespace
