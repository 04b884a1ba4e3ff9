#include "boids/BoidGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "boids/BoidSimulator.h"
#include "engine/core/Random.h"
#include "tests/boids/TestBoids.h"

namespace ambient {
namespace {

using testing::LambdaForce;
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

float Ulps(float v, int k) {
    for (; k > 0; --k) v = std::nextafter(v, INFINITY);
    for (; k < 0; ++k) v = std::nextafter(v, -INFINITY);
    return v;
}

// Where a grid's search margin shows: points on the cell borders of a layout and 1-2 ulps either
// side, query circles through them (each query point another point of the set, its radius the exact
// distance to a border point ± 2 ulps), and, for radii whose square underflows, points many cells
// away that still count as within radius.
struct Adversary {
    std::vector<Vector2> points;
    std::vector<std::pair<Vector2, float>> queries;
};

Adversary MakeAdversary(float offset, float radius) {
    // The layout for this radius, and the first cell border above the offset.
    BoidGrid probe;
    probe.Positions() = {{offset, offset}};
    probe.Build(radius);
    const double cell = probe.CellSize();
    const double border = (std::floor(offset / cell) + 1) * cell;
    Adversary a;
    a.points.push_back({offset, offset});
    std::vector<float> lines;
    for (int k = 0; k <= 1; ++k)
        for (int u = -2; u <= 2; ++u) lines.push_back(Ulps(static_cast<float>(border + k * cell), u));
    for (float x : lines)
        for (float y : lines) a.points.push_back({x, y});
    for (double far : {10.0, 1e3, 1e5})
        for (const Vector2 d : {Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)})
            a.points.push_back({static_cast<float>(border + cell * far * d.x),
                                static_cast<float>(border + cell * far * d.y)});
    const Vector2 directions[] = {{1, 0},       {-1, 0},       {0, 1},       {0, -1},
                                  {0.6f, 0.8f}, {-0.8f, 0.6f}, {0.8f, -0.6f}};
    const size_t members = a.points.size();
    for (size_t m = 1; m < members; ++m)
        for (const Vector2& d : directions) {
            const Vector2 member = a.points[m];
            const Vector2 q(member.x - d.x * radius, member.y - d.y * radius);
            a.points.push_back(q);
            const float exact = std::sqrt(BoidSquaredDistance(member, q));
            for (int u = -2; u <= 2; ++u) a.queries.push_back({q, Ulps(exact, u)});
            a.queries.push_back({q, radius});
        }
    return a;
}

const float ADVERSARY_OFFSETS[] = {0, 1e-38f, 3e-30f, 1e-20f, 1, 100, -250, 1e6f, 1e20f, 1e37f, -1e37f};
const float ADVERSARY_RADII[] = {1e-38f, 1e-30f, 1e-20f, 1e-6f, 1, 5, 1e6f, 1e15f, 1e19f};

TEST(BoidGrid, BordersAndExactDistancesAtEveryScale) {
    for (float offset : ADVERSARY_OFFSETS)
        for (float radius : ADVERSARY_RADII) {
            const Adversary a = MakeAdversary(offset, radius);
            BoidGrid grid;
            grid.Positions() = a.points;
            grid.Build(radius);
            int wrong = 0;
            std::string first;
            for (const auto& [q, r] : a.queries)
                if (Grid(grid, q, r) != Scan(a.points, q, r) && wrong++ == 0)
                    first = "query " + std::to_string(q.x) + "," + std::to_string(q.y) + " radius " +
                            std::to_string(r);
            EXPECT_EQ(wrong, 0) << "offset " << offset << " radius " << radius << ", first: " << first;
            // The batched form: every point's candidates ascending and holding all its members.
            int missing = 0;
            grid.QueryAll(
                radius, [&](uint32_t i, const uint32_t* index, const float*, const float*, uint32_t count) {
                    const std::vector<uint32_t> candidates(index, index + count);
                    const std::vector<uint32_t> members = Scan(a.points, a.points[i], radius);
                    missing +=
                        !std::is_sorted(candidates.begin(), candidates.end()) ||
                        !std::includes(candidates.begin(), candidates.end(), members.begin(), members.end());
                });
            EXPECT_EQ(missing, 0) << "offset " << offset << " radius " << radius;
        }
}

// A far boid is one more occupied cell; it must not coarsen the cells of the rest.
TEST(BoidGrid, AFarOutlierLeavesTheCellsOfTheFlockAlone) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> world(0, 100);
    BoidGrid flock, withOutlier;
    for (int i = 0; i < 2000; ++i) flock.Positions().push_back({world(rng), world(rng)});
    withOutlier.Positions() = flock.Positions();
    withOutlier.Positions().push_back({5000, 5000});
    withOutlier.Positions().push_back({1e37f, -1e37f});
    flock.Build(5);
    withOutlier.Build(5);
    EXPECT_EQ(withOutlier.CellSize(), flock.CellSize());
    EXPECT_EQ(withOutlier.OccupiedCells(), flock.OccupiedCells() + 2);
    for (const Vector2 q : {Vector2(50, 50), Vector2(5000, 5000), Vector2(1e37f, -1e37f), Vector2(0, 100)})
        EXPECT_EQ(Grid(withOutlier, q, 5), Scan(withOutlier.Positions(), q, 5));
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
    float flockRadius, alignRadius, avoidRadius;
    bool outlier;  // one more boid far away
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
    s.FlockRadius = c.flockRadius;
    s.AlignRadius = c.alignRadius;
    s.AvoidRadius = c.avoidRadius;
    s.FlockPower = 1;
    s.AlignPower = 0.5f;
    s.AvoidPower = 2;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    flock.boids.resize(c.boids + (c.outlier ? 1 : 0));
    for (PointBoid& b : flock.boids) {
        b.position = {50 + c.spread * u(rng), 50 + c.spread * u(rng)};
        if (c.outlier && &b == &flock.boids.back()) b.position = {5000, -5000};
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
        {300, 50, true, 5, 5, 2.5f, false},   // the usual flock
        {250, 0, true, 5, 5, 2.5f, false},    // all on one spot: propel's random directions part them
        {200, 50, false, 3, 3, 1.5f, false},  // no walls: the flock spreads beyond the bounds
        {300, 50, true, 2, 6, 4, true},       // three radii, the widest not flock's, and a far boid
    };
    for (const FlockCase& c : cases) {
        Flock linear, grid;
        Populate(linear, c, 99);
        Populate(grid, c, 99);
        RunFlock(linear, BoidSearchMode::LinearScan, 1000);
        RunFlock(grid, BoidSearchMode::Grid, 1000);
        int differing = 0;
        for (size_t i = 0; i < linear.boids.size(); ++i) {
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

namespace ambient {
namespace {

// One step over the adversarial point sets, the three radii set to exact distances between them
// (± ulps): every queued force must match the linear scan to the bit, with each neighbour force
// alone and with all three together.
TEST(BoidGrid, OneQueryPerBoidMatchesTheScanOnAdversarialFlocks) {
    struct Switches {
        bool flock, align, avoid;
    } switches[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    for (float offset : {0.0f, 1e-38f, 100.0f, -250.0f, 1e6f})
        for (float radius : {1e-38f, 1e-30f, 1e-6f, 1.0f, 5.0f, 1e6f, 1e19f}) {
            const Adversary a = MakeAdversary(offset, radius);
            const float exact = a.queries.front().second;  // the exact distance of the first pair
            for (const Switches& on : switches) {
                std::vector<Vector2> forces[2];
                for (int mode = 0; mode < 2; ++mode) {
                    auto settings = std::make_shared<BoidSettings>();
                    BoidSettings& s = *settings;
                    s.MaximumForce = INFINITY;
                    s.FlockEnabled = on.flock;
                    s.AlignEnabled = on.align;
                    s.AvoidEnabled = on.avoid;
                    s.FlockRadius = exact;
                    s.AlignRadius = Ulps(exact, -1);
                    s.AvoidRadius = Ulps(exact, 2);
                    s.FlockPower = 1;
                    s.AlignPower = 0.5f;
                    s.AvoidPower = 2;
                    BoidSimulator simulator(settings);
                    simulator.SetSearchMode(mode == 0 ? BoidSearchMode::LinearScan : BoidSearchMode::Grid);
                    std::vector<PointBoid> boids(a.points.size());
                    for (size_t i = 0; i < boids.size(); ++i) {
                        boids[i].position = a.points[i];
                        boids[i].velocity = {static_cast<float>(i % 7) - 3, static_cast<float>(i % 5) - 2};
                        simulator.AddBoid(&boids[i]);
                    }
                    simulator.Update(0.02f);
                    for (const PointBoid& b : boids) forces[mode].push_back(simulator.QueuedForce(&b));
                }
                int differing = 0;
                for (size_t i = 0; i < forces[0].size(); ++i)
                    differing += !SameBits(forces[0][i].x, forces[1][i].x) ||
                                 !SameBits(forces[0][i].y, forces[1][i].y);
                EXPECT_EQ(differing, 0) << "offset " << offset << " radius " << radius << " switches "
                                        << on.flock << on.align << on.avoid;
            }
        }
}

// A force ahead of the built-in ones that retunes them mid-step, as a scene may: the sums found at
// the start of the step must not be used for a radius or switch that has changed since.
TEST(BoidGrid, RetuningDuringAStepStillMatchesTheScan) {
    const FlockCase c{300, 30, true, 5, 5, 2.5f, false};
    std::vector<Vector2> positions[2];
    for (int mode = 0; mode < 2; ++mode) {
        Flock flock;
        Populate(flock, c, 5);
        BoidSettings& s = *flock.settings;
        int calls = 0;
        LambdaForce retune([&](const IBoid&) {
            ++calls;
            s.FlockRadius = calls % 3 == 0 ? 3.0f : 5.0f;
            s.AlignEnabled = calls % 4 != 0;
            s.AvoidRadius = calls % 5 == 0 ? 4.0f : 2.5f;
            return Vector2(0, 0);
        });
        // The retuning force first, then the built-in ones.
        const std::vector<IBoidForce*> builtIn = flock.simulator.Forces();
        for (IBoidForce* f : builtIn) flock.simulator.RemoveForce(f);
        flock.simulator.AddForce(&retune);
        for (IBoidForce* f : builtIn) flock.simulator.AddForce(f);
        RunFlock(flock, mode == 0 ? BoidSearchMode::LinearScan : BoidSearchMode::Grid, 20);
        for (const PointBoid& b : flock.boids) positions[mode].push_back(b.position);
    }
    int differing = 0;
    for (size_t i = 0; i < positions[0].size(); ++i)
        differing += !SameBits(positions[0][i].x, positions[1][i].x) ||
                     !SameBits(positions[0][i].y, positions[1][i].y);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace ambient
