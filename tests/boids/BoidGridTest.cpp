#include "boids/BoidGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "boids/BoidSimulator.h"
#include "engine/core/Random.h"
#include "tests/boids/TestBoids.h"

namespace ambient {
namespace {

using testing::PointBoid;

std::vector<uint32_t> Scan(const std::vector<Vector2>& points, Vector2 p, float r) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < points.size(); ++i)
        if (BoidWithinRadius(points[i], p, r * r)) out.push_back(i);
    return out;
}

std::vector<uint32_t> Grid(BoidGrid& grid, Vector2 p, float r) {
    std::vector<uint32_t> out;
    grid.Query(p, r, [&](uint32_t i) {
        out.push_back(i);
        return true;
    });
    return out;
}

// Points chosen to sit where a cell-based index goes wrong: on cell borders, exactly on the query
// circle, on top of each other, and not finite; then the same with one far outlier, which coarsens
// the cells.
TEST(BoidGrid, AnswersExactlyWhatTheScanAnswers) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> world(-50, 50);
    std::vector<Vector2> points;
    for (int i = 0; i < 400; ++i) points.push_back({world(rng), world(rng)});
    for (int i = 0; i < 20; ++i) points.push_back({5.0f * (i % 5), 5.0f * (i / 5)});  // on cell borders
    points.push_back({3, 4});                                                         // |(3, 4)| = 5
    points.push_back({0, 0});
    points.push_back({0, 0});
    points.push_back({std::numeric_limits<float>::quiet_NaN(), 0});
    points.push_back({std::numeric_limits<float>::infinity(), 1});

    const float inf = std::numeric_limits<float>::infinity();
    const float radii[] = {5, 0, 1e-30f, 2.5f, 5.0001f, 4.9999f, 30, 200, 1e20f, -5, inf};
    const Vector2 queries[] = {{0, 0}, {3, 4}, {5, 5}, {-50, 50}, {1e6f, -1e6f}, {0.1f, -0.1f}, {inf, 1}};
    for (bool outlier : {false, true}) {
        if (outlier) points.push_back({1e6f, -1e6f});
        for (float cell : {5.0f, 0.0f, 1.0f, 50.0f}) {
            BoidGrid grid;
            grid.Positions() = points;
            grid.Build(cell);
            if (!outlier && cell == 5) EXPECT_GE(grid.CellCountX(), 19);
            for (const Vector2& q : queries)
                for (float r : radii)
                    EXPECT_EQ(Grid(grid, q, r), Scan(points, q, r))
                        << "cell " << cell << " query " << q.x << "," << q.y << " radius " << r;
            for (int i = 0; i < 300; ++i) {
                const Vector2 q{world(rng), world(rng)};
                const float r = i % 3 == 0 ? 5 : 10 * std::fabs(world(rng)) / 50;
                EXPECT_EQ(Grid(grid, q, r), Scan(points, q, r));
            }
        }
    }
}

TEST(BoidGrid, StopsWhenTheVisitorSaysSoAndStaysClean) {
    BoidGrid grid;
    for (int i = 0; i < 100; ++i) grid.Positions().push_back({float(i % 10), float(i / 10)});
    grid.Build(2);
    int seen = 0;
    grid.Query({5, 5}, 2, [&](uint32_t) { return ++seen < 3; });
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(Grid(grid, {5, 5}, 2), Scan(grid.Positions(), {5, 5}, 2));
}

struct FlockCase {
    int boids;
    float spread;  // start positions within ±spread of the world centre
    bool wallsOn;
    float radius;
};

struct Flock {
    std::vector<PointBoid> boids;
    std::shared_ptr<BoidSettings> settings = std::make_shared<BoidSettings>();
    BoidSimulator simulator{settings};
};

void Populate(Flock& flock, const FlockCase& c, uint32_t seed) {
    BoidSettings& s = *flock.settings;
    s.Bounds = Rect(0, 0, 100, 100);
    s.MaximumForce = 8;
    s.PropelEnabled = true;
    s.PropelPositivePower = 4;
    s.PropelNegativePower = 3;
    s.WallsEnabled = c.wallsOn;
    s.WallsPadding = 5;
    s.WallsPower = 10;
    s.FlockEnabled = s.AlignEnabled = s.AvoidEnabled = true;
    s.FlockRadius = s.AlignRadius = c.radius;
    s.AvoidRadius = c.radius * 0.5f;
    s.FlockPower = 1;
    s.AlignPower = 0.5f;
    s.AvoidPower = 2;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    flock.boids.resize(c.boids);
    for (PointBoid& b : flock.boids) {
        b.position = {50 + c.spread * u(rng), 50 + c.spread * u(rng)};
        b.velocity = {2 * u(rng), 2 * u(rng)};
        b.minimumSpeed = 1;
        b.maximumSpeed = 5;
        flock.simulator.AddBoid(&b);
    }
}

void RunFlock(Flock& flock, BoidSearchMode mode, int steps) {
    flock.simulator.SetSearchMode(mode);
    Random::InitState(1234);
    for (int i = 0; i < steps; ++i) flock.simulator.Update(0.02f);
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(BoidGrid, ThousandStepFlocksMatchTheLinearScanBitForBit) {
    const FlockCase cases[] = {
        {300, 50, true, 5},   // the usual flock
        {250, 0, true, 5},    // all on one spot: propel's random directions part them
        {200, 50, false, 3},  // no walls: the flock spreads beyond the bounds
    };
    for (const FlockCase& c : cases) {
        Flock linear, grid;
        Populate(linear, c, 99);
        Populate(grid, c, 99);
        RunFlock(linear, BoidSearchMode::LinearScan, 1000);
        RunFlock(grid, BoidSearchMode::Grid, 1000);
        int differing = 0;
        for (int i = 0; i < c.boids; ++i) {
            const PointBoid &l = linear.boids[i], &g = grid.boids[i];
            if (!SameBits(l.position.x, g.position.x) || !SameBits(l.position.y, g.position.y) ||
                !SameBits(l.velocity.x, g.velocity.x) || !SameBits(l.velocity.y, g.velocity.y))
                ++differing;
        }
        EXPECT_EQ(differing, 0) << c.boids << " boids, spread " << c.spread;
        // The flock must really have moved, or the comparison shows nothing.
        EXPECT_NE(linear.boids[0].position.x, 50 + 0.0f);
    }
}

}  // namespace
}  // namespace ambient
