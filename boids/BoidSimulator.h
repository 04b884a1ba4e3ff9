#pragma once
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

// How neighbour queries made during a step are answered. Both give the same boids in the same order.
enum class BoidSearchMode {
    Automatic,   // the grid from GRID_MINIMUM_BOIDS boids on, the scan below
    LinearScan,  // every query walks all registered boids
    Grid,        // a uniform grid built from the positions at the start of the step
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

private:
    void PruneDestroyed();
    void EnsureGrid();
    [[noreturn]] static void ThrowModified();

    std::shared_ptr<BoidSettings> _settings;
    std::vector<std::unique_ptr<IBoidForce>> _builtInForces;

    // Parallel arrays in registration order. A boid or force that is a scene component is dropped
    // when its component is destroyed, so the simulator never calls into a freed object.
    std::vector<IBoid*> _boids;
    std::vector<std::shared_ptr<ObjectLife>> _boidLives;
    std::vector<Vector2> _queuedForce;
    std::unordered_set<const IBoid*> _registered;
    std::vector<IBoidForce*> _forces;
    std::vector<std::shared_ptr<ObjectLife>> _forceLives;

    // Bumped by every registration change, so that a walk over the collections can reject one.
    uint64_t _version = 0;
    int _walks = 0;

    BoidSearchMode _searchMode = BoidSearchMode::Automatic;
    BoidGrid _grid;
    bool _inStep = false;
    bool _gridValid = false;
    bool _gridBusy = false;
};

}  // namespace ambient
