#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "boids/AlignForce.h"
#include "boids/AvoidForce.h"
#include "boids/BoidGrid.h"
#include "boids/BoidSimulator.h"
#include "boids/FlockForce.h"
#include "boids/PropelForce.h"
#include "boids/WallsForce.h"
#include "engine/core/Random.h"

namespace ambient {
namespace {

constexpr float MINIMUM_SPEED = 1, MAXIMUM_SPEED = 5, STEP = 0.02f;

// A boid that is only numbers, so the figures are the simulator's and not a scene object's. A pinned
// one stays where it is put.
struct PlainBoid final : IBoid {
    Vector2 position, velocity;
    bool pinned = false;
    float MinimumSpeed() const override { return MINIMUM_SPEED; }
    float MaximumSpeed() const override { return MAXIMUM_SPEED; }
    Vector2 Position() const override { return position; }
    Vector2 Velocity() const override { return velocity; }
    void ApplyForce(const Vector2& force, float deltaTime) override {
        if (pinned) return;
        velocity = velocity + force * deltaTime;
        position = position + velocity * deltaTime;
    }
};

// All five built-in forces on, radii of 5.
std::shared_ptr<BoidSettings> Tuning() {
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
    return settings;
}

// N boids spread over the 100 × 100 world.
std::vector<PlainBoid> Flock(int count) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> world(0, 100), speed(-3, 3);
    std::vector<PlainBoid> boids(count);
    for (PlainBoid& b : boids) {
        b.position = {world(rng), world(rng)};
        b.velocity = {speed(rng), speed(rng)};
    }
    return boids;
}

// With an outlier, one more boid pinned far outside the world.
void BoidStep(benchmark::State& state, BoidSearchMode mode, int count, bool outlier) {
    BoidSimulator simulator(Tuning());
    simulator.SetSearchMode(mode);
    std::vector<PlainBoid> boids = Flock(count);
    if (outlier) {
        boids.emplace_back();
        boids.back().position = {5000, 5000};
        boids.back().pinned = true;
    }
    for (PlainBoid& b : boids) simulator.AddBoid(&b);
    Random::InitState(7);
    // Grows the index's storage; after this the steps run on what is there.
    for (int i = 0; i < 3; ++i) simulator.Update(STEP);

    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) {
            simulator.Update(STEP);
            benchmark::DoNotOptimize(boids.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The floor under the grid: the same boids, radii and forces in one pass over arrays, each boid's
// neighbour list handed to it ready-made (found outside the timed part, every step, so the pairs
// follow the flock as the simulator's do). What the grid step costs above this is finding the pairs,
// the copies and the calls through the boid interface.
struct SoaFlock {
    std::vector<Vector2> velocities;
    std::vector<Vector2> forces;
    std::vector<uint32_t> neighbourStart, neighbours;
    BoidGrid grid;  // its positions are the flock's
    std::vector<Vector2>& Positions() { return grid.Positions(); }

    void FindPairs(float radius) {
        grid.Build(radius);
        neighbourStart.assign(1, 0);
        neighbours.clear();
        const std::vector<Vector2>& positions = grid.Positions();
        for (uint32_t i = 0; i < positions.size(); ++i) {
            grid.Query(positions[i], radius, [&](uint32_t j) {
                if (j != i) neighbours.push_back(j);
                return true;
            });
            neighbourStart.push_back(static_cast<uint32_t>(neighbours.size()));
        }
    }

    void Step(const BoidSettings& s) {
        const std::vector<Vector2>& positions = grid.Positions();
        const float flock2 = s.FlockRadius * s.FlockRadius, align2 = s.AlignRadius * s.AlignRadius;
        const float avoid2 = s.AvoidRadius * s.AvoidRadius;
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vector2 p = positions[i], v = velocities[i];
            Vector2 flockSum, alignSum, avoidSum;
            int flockCount = 0, alignCount = 0, avoidCount = 0;
            for (uint32_t k = neighbourStart[i]; k < neighbourStart[i + 1]; ++k) {
                const uint32_t j = neighbours[k];
                const Vector2 c = positions[j];
                const float d2 = BoidSquaredDistance(c, p);
                if (d2 <= flock2) FlockForce::AddNeighbour(flockSum, flockCount, c);
                if (d2 <= align2) AlignForce::AddNeighbour(alignSum, alignCount, velocities[j]);
                if (d2 <= avoid2) AvoidForce::AddNeighbour(avoidSum, avoidCount, p, c);
            }
            Vector2 force = FlockForce::FromNeighbours(flockSum, flockCount, p, v, MAXIMUM_SPEED, s);
            force = force + AlignForce::FromNeighbours(alignSum, alignCount, v, s);
            force = force + AvoidForce::FromNeighbours(avoidSum, avoidCount, v, s);
            force = force + PropelForce::Calculate(v, MINIMUM_SPEED, MAXIMUM_SPEED, s);
            force = force + WallsForce::Calculate(p, s);
            forces[i] = BoidSimulator::ClampForce(force, s.MaximumForce);
        }
        std::vector<Vector2>& moving = grid.Positions();
        for (size_t i = 0; i < moving.size(); ++i) {
            velocities[i] = velocities[i] + forces[i] * STEP;
            moving[i] = moving[i] + velocities[i] * STEP;
        }
    }
};

void BoidStepSoa(benchmark::State& state, int count) {
    const std::shared_ptr<BoidSettings> settings = Tuning();
    SoaFlock flock;
    for (const PlainBoid& b : Flock(count)) {
        flock.Positions().push_back(b.position);
        flock.velocities.push_back(b.velocity);
    }
    flock.forces.resize(count);
    Random::InitState(7);
    for (int i = 0; i < 3; ++i) {
        flock.FindPairs(settings->FlockRadius);
        flock.Step(*settings);
    }
    // Room for the pairs of a flock that draws together as it runs.
    flock.neighbours.reserve(flock.neighbours.size() * 4);

    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) {
            state.PauseTiming();
            flock.FindPairs(settings->FlockRadius);
            state.ResumeTiming();
            flock.Step(*settings);
            benchmark::DoNotOptimize(flock.Positions().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

const bool registered = [] {
    for (int count : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark(("BoidStep/linear/" + std::to_string(count)).c_str(), BoidStep,
                                     BoidSearchMode::LinearScan, count, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BoidStep/grid/" + std::to_string(count)).c_str(), BoidStep,
                                     BoidSearchMode::Grid, count, false)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BoidStep/grid/1000-outlier", BoidStep, BoidSearchMode::Grid, 1000, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BoidStep/soa/10000", BoidStepSoa, 10000)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace ambient
