#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "boids/BoidSimulator.h"
#include "engine/core/Random.h"

namespace ambient {
namespace {

// A boid that is only numbers, so the figures are the simulator's and not a scene object's.
struct PlainBoid final : IBoid {
    Vector2 position, velocity;
    float MinimumSpeed() const override { return 1; }
    float MaximumSpeed() const override { return 5; }
    Vector2 Position() const override { return position; }
    Vector2 Velocity() const override { return velocity; }
    void ApplyForce(const Vector2& force, float deltaTime) override {
        velocity = velocity + force * deltaTime;
        position = position + velocity * deltaTime;
    }
};

// N boids spread over a 100 × 100 world with all five built-in forces on and radii of 5.
void BoidStep(benchmark::State& state, BoidSearchMode mode, int count) {
    auto settings = std::make_shared<BoidSettings>();
    BoidSettings& s = *settings;
    s.Bounds = Rect(0, 0, 100, 100);
    s.MaximumForce = 10;
    s.PropelEnabled = s.WallsEnabled = s.FlockEnabled = s.AlignEnabled = s.AvoidEnabled = true;
    s.PropelPositivePower = 4;
    s.PropelNegativePower = 3;
    s.WallsPadding = 5;
    s.WallsPower = 10;
    s.FlockRadius = s.AlignRadius = s.AvoidRadius = 5;
    s.FlockPower = 1;
    s.AlignPower = 0.5f;
    s.AvoidPower = 2;
    BoidSimulator simulator(settings);
    simulator.SetSearchMode(mode);

    std::mt19937 rng(1);
    std::uniform_real_distribution<float> world(0, 100), speed(-3, 3);
    std::vector<PlainBoid> boids(count);
    for (PlainBoid& b : boids) {
        b.position = {world(rng), world(rng)};
        b.velocity = {speed(rng), speed(rng)};
        simulator.AddBoid(&b);
    }
    Random::InitState(7);
    // Grows the index's storage; after this the steps run on what is there.
    for (int i = 0; i < 3; ++i) simulator.Update(0.02f);

    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        simulator.Update(0.02f);
        benchmark::DoNotOptimize(boids.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

const bool registered = [] {
    for (int count : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark(("BoidStep/linear/" + std::to_string(count)).c_str(), BoidStep,
                                     BoidSearchMode::LinearScan, count)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BoidStep/grid/" + std::to_string(count)).c_str(), BoidStep,
                                     BoidSearchMode::Grid, count)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace ambient
