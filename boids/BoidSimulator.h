#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "boids/BoidGrid.h"
#include "boids/BoidSettings.h"
#include "boids/IBoid.h"
#include "boids/IBoidForce.h"
#include "boids/IBoidSearch.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Object.h"

namespace ambient {

// How a step finds neighbours. Both give the same forces to the bit.
enum class BoidSearchMode {
    Automatic,   // the grid from GRID_MINIMUM_BOIDS boids on, the scan below
    LinearScan,  // every force's query walks all registered boids through their interface
    // Positions and velocities are copied into arrays at the start of the step and indexed by a
    // hashed grid; one query per boid serves flock, align and avoid together.
    Grid,
};

// Two-dimensional steering simulation: every force that applies to a boid adds to its queued force,
// the sum is clamped to MaximumForce, and only when every boid has its force do the boids move.
class BoidSimulator final : public IBoidSearch {
public:
    static constexpr size_t GRID_MINIMUM_BOIDS = 100;

    // Installs FlockForce, AlignForce, AvoidForce, PropelForce and WallsForce, in that order.
    // Throws ArgumentNullException "settings" for a missing record.
    explicit BoidSimulator(std::shared_ptr<BoidSettings> settings);
    ~BoidSimulator() override;
    BoidSimulator(const BoidSimulator&) = delete;
    BoidSimulator& operator=(const BoidSimulator&) = delete;

    BoidSettings& Settings() const { return *_settings; }

    // Throw ArgumentNullException "boid" for a null boid. A boid registered twice stays once.
    void AddBoid(IBoid* boid);
    bool RemoveBoid(IBoid* boid);
    // Throws ArgumentNullException "force" for a null force.
    void AddForce(IBoidForce* force);
    // Removes the first occurrence.
    bool RemoveForce(IBoidForce* force);

    void Update(float deltaTime);

    void FindWithinRadius(const Vector2& position, float radius, BoidVisitor visit) override;

    // The force queued for a boid by the last step, (0, 0) for a boid added since.
    Vector2 QueuedForce(const IBoid* boid) const;
    const std::vector<IBoid*>& Boids() const { return _boids; }
    const std::vector<IBoidForce*>& Forces() const { return _forces; }

    BoidSearchMode SearchMode() const { return _searchMode; }
    void SetSearchMode(BoidSearchMode mode) { _searchMode = mode; }

    // The step's clamp: a force strictly longer than maximumForce is scaled down to it. Forces of huge
    // powers overflow: one whose square does is measured in double, an infinite one keeps the
    // direction of its infinite parts, and one with no direction (NaN) is none.
    static Vector2 ClampForce(const Vector2& force, float maximumForce) {
        const float squared = force.SqrMagnitude();
        if (std::isfinite(squared))
            return squared > maximumForce * maximumForce ? force.Normalized() * maximumForce : force;
        return ClampOverflowed(force, maximumForce);
    }
    static Vector2 ClampOverflowed(const Vector2& force, float maximumForce);

private:
    // One boid's sums for the three neighbour forces.
    struct NeighbourSums {
        Vector2 flockSum, alignSum, avoidSum;
        int flockCount = 0, alignCount = 0, avoidCount = 0;
    };

    void PruneDestroyed();
    void Snapshot();
    void EnsureGrid();
    void SumNeighbours();
    Vector2 PackedForce(IBoidForce* force, size_t i);
    [[noreturn]] static void ThrowModified();

    std::shared_ptr<BoidSettings> _settings;
    std::vector<std::unique_ptr<IBoidForce>> _builtInForces;
    // The built-in forces by kind, so the packed step can compute them from its arrays.
    IBoidForce* _flock = nullptr;
    IBoidForce* _align = nullptr;
    IBoidForce* _avoid = nullptr;
    IBoidForce* _propel = nullptr;
    IBoidForce* _walls = nullptr;

    // Parallel arrays in registration order. A boid or force that is a scene component is dropped
    // when its component is destroyed, so the simulator never calls into a freed object.
    std::vector<IBoid*> _boids;
    std::vector<std::shared_ptr<ObjectLife>> _boidLives;
    std::vector<Vector2> _queuedForce;
    std::unordered_set<const IBoid*> _registered;
    std::vector<std::unordered_set<const IBoid*>::node_type> _spareNodes;
    std::vector<IBoidForce*> _forces;
    std::vector<std::shared_ptr<ObjectLife>> _forceLives;

    // Bumped by every registration change, so that a walk over the collections can reject one.
    uint64_t _version = 0;
    int _walks = 0;

    BoidSearchMode _searchMode = BoidSearchMode::Automatic;
    // The packed step's arrays, by registration order; the positions are the grid's.
    BoidGrid _grid;
    std::vector<Vector2> _velocities;
    std::vector<float> _minimumSpeeds;
    std::vector<float> _maximumSpeeds;
    // Every boid's neighbour sums, found at the start of the step for the switches and radii of that
    // moment. A force whose switch was off then, or whose radius a force earlier in the list has
    // changed since, is computed on its own.
    std::vector<NeighbourSums> _sums;
    bool _flockSummed = false, _alignSummed = false, _avoidSummed = false;
    float _flockRadius = 0, _alignRadius = 0, _avoidRadius = 0;
    std::vector<uint32_t> _members;  // one boid's candidates within the widest radius
    std::vector<float> _distances;   // one boid's squared distance to each candidate
    bool _packed = false;
    bool _inStep = false;
    bool _gridValid = false;
    bool _gridBusy = false;
};

}  // namespace ambient
