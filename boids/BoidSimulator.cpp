/*
 * Steps a flock: Update drops destroyed boids and forces, queues a clamped force for each boid,
 * and moves the boids only when the whole queue is ready. In a packed step, Snapshot copies the
 * boids' state, SumNeighbours collects neighbour sums in one grid pass, and PackedForce finishes
 * them per boid. Other searches go through FindWithinRadius, by grid or by linear scan. _boids,
 * _boidLives and _queuedForce share one index, so they must change together. _version rises
 * whenever the boid or force list changes, which lets running loops detect it.
 */
#include "boids/BoidSimulator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "boids/AlignForce.h"
#include "boids/AvoidForce.h"
#include "boids/FlockForce.h"
#include "boids/PropelForce.h"
#include "boids/WallsForce.h"
#include "signal/Exceptions.h"

namespace ambient {

namespace {

// Boids and forces that are scene components can be destroyed under the simulator.
template <class T>
std::shared_ptr<ObjectLife> LifeOf(T* p) {
    // T need not derive from Object, hence the dynamic cast. A boid or force that is no Object
    // gets null and never counts as gone, so its owner must remove it before destroying it.
    const auto* object = dynamic_cast<const Object*>(p);
    return object ? object->Life() : nullptr;
}

// Reads the shared life record and never the object, whose raw pointer may already dangle.
bool IsGone(const std::shared_ptr<ObjectLife>& life) {
    return life && life->destroyed;
}

// Resets a flag on every way out of a scope, exceptions included.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    // Sets false rather than the earlier value, so scopes on one flag must not nest.
    ~FlagScope() { flag = false; }
};

}  // namespace

BoidSimulator::BoidSimulator(std::shared_ptr<BoidSettings> settings) : _settings(std::move(settings)) {
    if (!_settings) throw ArgumentNullException("settings");
    // The forces keep raw pointers to the settings; the simulator's shared pointer keeps the
    // record alive for them.
    _builtInForces.push_back(std::make_unique<FlockForce>(this, _settings.get()));
    _builtInForces.push_back(std::make_unique<AlignForce>(this, _settings.get()));
    _builtInForces.push_back(std::make_unique<AvoidForce>(this, _settings.get()));
    _builtInForces.push_back(std::make_unique<PropelForce>(_settings.get()));
    _builtInForces.push_back(std::make_unique<WallsForce>(_settings.get()));
    // The indices follow the order of the pushes above. SumNeighbours and PackedForce recognise
    // the built-in forces by these pointers, so a mismatch would pair a force with another one's
    // formula.
    _flock = _builtInForces[0].get();
    _align = _builtInForces[1].get();
    _avoid = _builtInForces[2].get();
    _propel = _builtInForces[3].get();
    _walls = _builtInForces[4].get();
    for (auto& force : _builtInForces) AddForce(force.get());
}

BoidSimulator::~BoidSimulator() = default;

void BoidSimulator::ThrowModified() {
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

void BoidSimulator::AddBoid(IBoid* boid) {
    if (!boid) throw ArgumentNullException("boid");
    if (_registered.contains(boid)) return;
    // Nodes of boids removed earlier serve again, so that a boid coming back allocates nothing.
    if (_spareNodes.empty()) {
        _registered.insert(boid);
    } else {
        auto node = std::move(_spareNodes.back());
        _spareNodes.pop_back();
        // An element inside the set is const, but the value of an extracted node may be
        // overwritten before it goes back in.
        node.value() = boid;
        _registered.insert(std::move(node));
    }
    _boids.push_back(boid);
    _boidLives.push_back(LifeOf(boid));
    _queuedForce.push_back(Vector2(0, 0));
    ++_version;
}

bool BoidSimulator::RemoveBoid(IBoid* boid) {
    if (!boid) throw ArgumentNullException("boid");
    auto node = _registered.extract(boid);
    if (!node) return false;
    _spareNodes.push_back(std::move(node));
    // The search always succeeds, because _registered and _boids hold the same boids. Erasing in
    // place, rather than swapping with the last, keeps registration order and with it the order of
    // the float sums.
    const auto i = std::find(_boids.begin(), _boids.end(), boid) - _boids.begin();
    _boids.erase(_boids.begin() + i);
    _boidLives.erase(_boidLives.begin() + i);
    _queuedForce.erase(_queuedForce.begin() + i);
    ++_version;
    return true;
}

void BoidSimulator::AddForce(IBoidForce* force) {
    if (!force) throw ArgumentNullException("force");
    // Duplicates are not filtered: a force added twice acts twice, and RemoveForce takes out one
    // entry per call.
    _forces.push_back(force);
    _forceLives.push_back(LifeOf(force));
    ++_version;
}

bool BoidSimulator::RemoveForce(IBoidForce* force) {
    const auto it = std::find(_forces.begin(), _forces.end(), force);
    if (it == _forces.end()) return false;
    const auto i = it - _forces.begin();
    _forces.erase(it);
    _forceLives.erase(_forceLives.begin() + i);
    ++_version;
    return true;
}

Vector2 BoidSimulator::QueuedForce(const IBoid* boid) const {
    // The pointer is only compared, so an unknown or null boid simply yields zero.
    const auto it = std::find(_boids.begin(), _boids.end(), boid);
    return it == _boids.end() ? Vector2(0, 0) : _queuedForce[it - _boids.begin()];
}

void BoidSimulator::PruneDestroyed() {
    // Runs backwards, so that an erase shifts only entries already checked.
    for (size_t i = _boids.size(); i-- > 0;)
        if (IsGone(_boidLives[i])) {
            if (auto node = _registered.extract(_boids[i])) _spareNodes.push_back(std::move(node));
            _boids.erase(_boids.begin() + i);
            _boidLives.erase(_boidLives.begin() + i);
            _queuedForce.erase(_queuedForce.begin() + i);
            ++_version;
        }
    for (size_t i = _forces.size(); i-- > 0;)
        if (IsGone(_forceLives[i])) {
            _forces.erase(_forces.begin() + i);
            _forceLives.erase(_forceLives.begin() + i);
            ++_version;
        }
}

Vector2 BoidSimulator::ClampOverflowed(const Vector2& force, float maximumForce) {
    // Tested before infinity, so that (NaN, inf) gives zero too; a NaN would otherwise stay in the
    // boid's velocity and position for good.
    if (std::isnan(force.x) || std::isnan(force.y)) return Vector2(0, 0);
    if (std::isinf(force.x) || std::isinf(force.y)) {
        // Beside an infinite component a finite one counts as nothing: (inf, 5) points along +x.
        // With a maximum of 10, (inf, -inf) becomes about (7.07, -7.07).
        const Vector2 direction(std::isinf(force.x) ? std::copysign(1.0f, force.x) : 0.0f,
                                std::isinf(force.y) ? std::copysign(1.0f, force.y) : 0.0f);
        return direction.Normalized() * maximumForce;
    }
    // Works in double because the squares can overflow float. For (3e20, 4e20) and a maximum of 10
    // the length is 5e20, the scale 2e-20 and the result (6, 8).
    const double length = std::hypot(static_cast<double>(force.x), static_cast<double>(force.y));
    if (length <= maximumForce) return force;
    const double scale = maximumForce / length;
    return Vector2(static_cast<float>(force.x * scale), static_cast<float>(force.y * scale));
}

void BoidSimulator::Update(float deltaTime) {
    PruneDestroyed();
    // Read after the pruning, whose own changes would otherwise trip the checks below.
    const uint64_t version = _version;
    const size_t count = _boids.size();
    const float maximumForce = _settings->MaximumForce;
    {
        // FindWithinRadius uses the grid only while this flag is set, so even after an exception
        // no search outside a step reads an old snapshot.
        FlagScope step(_inStep);
        _packed = _searchMode == BoidSearchMode::Grid ||
                  (_searchMode == BoidSearchMode::Automatic && count >= GRID_MINIMUM_BOIDS);
        // The boids have moved since the last step, so its grid no longer fits.
        _gridValid = false;
        if (_packed) {
            Snapshot();
            SumNeighbours();
        }
        for (size_t i = 0; i < count; ++i) {
            IBoid& boid = *_boids[i];
            Vector2 force(0, 0);
            for (size_t f = 0; f < _forces.size(); ++f) {
                IBoidForce& boidForce = *_forces[f];
                if (boidForce.ShouldApply(boid))
                    force = force + (_packed ? PackedForce(&boidForce, i) : boidForce.CalculateForce(boid));
                // A force may add or remove boids or forces while it runs. Stopping here keeps i,
                // f and count from being used on changed lists.
                if (_version != version) ThrowModified();
            }
            _queuedForce[i] = ClampForce(force, maximumForce);
        }
        _packed = false;
        _gridValid = false;
    }
    for (size_t i = 0; i < count; ++i) {
        _boids[i]->ApplyForce(_queuedForce[i], deltaTime);
        // Boids up to and including i have moved by now; a throw leaves the rest where they were.
        if (_version != version) ThrowModified();
    }
}

// Positions and velocities hold still while forces are accumulated (every force sees the start of
// the step), so one copy of them serves the whole step.
void BoidSimulator::Snapshot() {
    const size_t count = _boids.size();
    // Writes straight into the grid's own storage, so index i in the grid means _boids[i].
    auto& positions = _grid.Positions();
    positions.resize(count);
    _velocities.resize(count);
    _minimumSpeeds.resize(count);
    _maximumSpeeds.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const IBoid& boid = *_boids[i];
        positions[i] = boid.Position();
        _velocities[i] = boid.Velocity();
        _minimumSpeeds[i] = boid.MinimumSpeed();
        _maximumSpeeds[i] = boid.MaximumSpeed();
    }
}

Vector2 BoidSimulator::PackedForce(IBoidForce* force, size_t i) {
    const BoidSettings& s = *_settings;
    if (force == _propel)
        return PropelForce::Calculate(_velocities[i], _minimumSpeeds[i], _maximumSpeeds[i], s);
    if (force == _walls) return WallsForce::Calculate(_grid.Positions()[i], s);
    // Compared as bits, so that a NaN radius still matches itself.
    const auto same = [](float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    };
    const NeighbourSums& sums = _sums[i];
    const Vector2 position = _grid.Positions()[i], velocity = _velocities[i];
    // The sums hold only for the radius they were collected with. If a force edits FlockRadius
    // during the step, the remaining boids fall through to CalculateForce, which reads the new
    // one.
    if (force == _flock && _flockSummed && same(_flockRadius, s.FlockRadius))
        return FlockForce::FromNeighbours(sums.flockSum, sums.flockCount, position, velocity,
                                          _maximumSpeeds[i], s);
    if (force == _align && _alignSummed && same(_alignRadius, s.AlignRadius))
        return AlignForce::FromNeighbours(sums.alignSum, sums.alignCount, velocity, s);
    if (force == _avoid && _avoidSummed && same(_avoidRadius, s.AvoidRadius))
        return AvoidForce::FromNeighbours(sums.avoidSum, sums.avoidCount, velocity, s);
    // Reached by forces that are not built in, and by neighbour forces without sums for the
    // current radius.
    return force->CalculateForce(*_boids[i]);
}

void BoidSimulator::SumNeighbours() {
    const BoidSettings& s = *_settings;
    // A built-in force taken out with RemoveForce needs no sums, even when its setting is on.
    const auto listed = [&](const IBoidForce* f) {
        return std::find(_forces.begin(), _forces.end(), f) != _forces.end();
    };
    _flockSummed = s.FlockEnabled && listed(_flock);
    _alignSummed = s.AlignEnabled && listed(_align);
    _avoidSummed = s.AvoidEnabled && listed(_avoid);
    _flockRadius = s.FlockRadius;
    _alignRadius = s.AlignRadius;
    _avoidRadius = s.AvoidRadius;
    // The members of the widest radius hold those of the narrower ones: |r| ≤ |R| gives r² ≤ R² in
    // float. A NaN radius has no members and widens nothing.
    float reach = -1;
    // The radius is squared in the tests, so -5 selects the same members as 5; with radii 3 and -5
    // the reach is 5.
    if (_flockSummed) reach = std::fmax(reach, std::fabs(_flockRadius));
    if (_alignSummed) reach = std::fmax(reach, std::fabs(_alignRadius));
    if (_avoidSummed) reach = std::fmax(reach, std::fabs(_avoidRadius));
    const size_t count = _boids.size();
    _sums.assign(count, NeighbourSums{});
    // Still -1 when no neighbour force is active or each active radius is NaN. The zeroed sums
    // then already say that there are no neighbours.
    if (reach < 0) return;
    // A force that is off takes no members: no squared distance is at most -infinity.
    const float off = -INFINITY;
    const float flock2 = _flockSummed ? _flockRadius * _flockRadius : off;
    const float align2 = _alignSummed ? _alignRadius * _alignRadius : off;
    const float avoid2 = _avoidSummed ? _avoidRadius * _avoidRadius : off;
    const float reach2 = reach * reach;
    EnsureGrid();
    _members.resize(count + 1);
    _distances.resize(count);
    const Vector2* positions = _grid.Positions().data();
    const Vector2* velocities = _velocities.data();
    uint32_t* members = _members.data();
    float* distances = _distances.data();
    _grid.QueryAll(
        reach, [&](uint32_t i, const uint32_t* index, const float* x, const float* y, uint32_t candidates) {
            const Vector2 p = positions[i];
            // First the members of the widest radius: the distances in a loop the compiler can vectorise,
            // then the members picked without a branch per candidate.
            for (uint32_t k = 0; k < candidates; ++k) distances[k] = BoidSquaredDistance(x[k], y[k], p);
            uint32_t m = 0;
            for (uint32_t k = 0; k < candidates; ++k) {
                // Writes each k but advances m only for a member, so the next write replaces a
                // miss. Distances 1, 9, 4 with a reach2 of 5 leave members 0 and 2.
                members[m] = k;
                m += distances[k] <= reach2;
            }
            // Then each force's own, in ascending order as the scan finds them.
            Vector2 flockSum, alignSum, avoidSum;
            int flockCount = 0, alignCount = 0, avoidCount = 0;
            for (uint32_t t = 0; t < m; ++t) {
                // A member is a place in the candidate list; index turns it into a boid index,
                // which the velocities need.
                const uint32_t k = members[t], j = index[k];
                // The boid is among its own candidates at distance 0 and would otherwise count as
                // its own neighbour in the flock and align sums.
                if (j == i) continue;
                const float d2 = distances[k];
                const Vector2 c(x[k], y[k]);
                if (d2 <= flock2) FlockForce::AddNeighbour(flockSum, flockCount, c);
                if (d2 <= align2) AlignForce::AddNeighbour(alignSum, alignCount, velocities[j]);
                if (d2 <= avoid2) AvoidForce::AddNeighbour(avoidSum, avoidCount, p, c);
            }
            _sums[i] = NeighbourSums{flockSum, alignSum, avoidSum, flockCount, alignCount, avoidCount};
        });
}

void BoidSimulator::EnsureGrid() {
    if (_gridValid) return;
    // Cells as large as the widest neighbour radius in use, so that the usual query spans 3 × 3 cells.
    const BoidSettings& s = *_settings;
    // Stays 0 when no enabled radius is positive, NaN included, since std::max keeps its first
    // argument then. Build takes 0 as a request to choose a size itself; the size affects speed,
    // not which boids are found.
    float cell = 0;
    if (s.FlockEnabled) cell = std::max(cell, s.FlockRadius);
    if (s.AlignEnabled) cell = std::max(cell, s.AlignRadius);
    if (s.AvoidEnabled) cell = std::max(cell, s.AvoidRadius);
    _grid.Build(cell);
    _gridValid = true;
}

void BoidSimulator::FindWithinRadius(const Vector2& position, float radius, BoidVisitor visit) {
    const uint64_t version = _version;
    // Positions do not change while forces are being accumulated, so within a step one snapshot of
    // them answers every query. A query nested inside another one's visitor takes the scan, since the
    // grid's marks are in use.
    const bool useGrid = _inStep && _packed && !_gridBusy;
    if (useGrid) {
        // SumNeighbours may have returned before building, so the first search of a step can be
        // the one that builds the grid.
        EnsureGrid();
        FlagScope busy(_gridBusy);
        _grid.Query(position, radius, [&](uint32_t i) {
            const bool more = visit(*_boids[i]);
            // Checked before the visitor's answer is used, so a visitor that changes the lists and
            // then stops the search still throws.
            if (_version != version) ThrowModified();
            return more;
        });
        return;
    }
    const float squaredRadius = radius * radius;
    for (size_t i = 0; i < _boids.size(); ++i) {
        const IBoid& boid = *_boids[i];
        // The same test as in the grid, in the same ascending order, so both paths visit the same
        // boids.
        if (!BoidWithinRadius(boid.Position(), position, squaredRadius)) continue;
        const bool more = visit(boid);
        if (_version != version) ThrowModified();
        if (!more) return;
    }
}

}  // namespace ambient
