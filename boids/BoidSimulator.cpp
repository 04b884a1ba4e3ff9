#include "boids/BoidSimulator.h"

#include <algorithm>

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
    const auto* object = dynamic_cast<const Object*>(p);
    return object ? object->Life() : nullptr;
}

bool IsGone(const std::shared_ptr<ObjectLife>& life) {
    return life && life->destroyed;
}

// Resets a flag on every way out of a scope, exceptions included.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

BoidSimulator::BoidSimulator(std::shared_ptr<BoidSettings> settings) : _settings(std::move(settings)) {
    if (!_settings) throw ArgumentNullException("settings");
    _builtInForces.push_back(std::make_unique<FlockForce>(this, _settings.get()));
    _builtInForces.push_back(std::make_unique<AlignForce>(this, _settings.get()));
    _builtInForces.push_back(std::make_unique<AvoidForce>(this, _settings.get()));
    _builtInForces.push_back(std::make_unique<PropelForce>(_settings.get()));
    _builtInForces.push_back(std::make_unique<WallsForce>(_settings.get()));
    for (auto& force : _builtInForces) AddForce(force.get());
}

BoidSimulator::~BoidSimulator() = default;

void BoidSimulator::ThrowModified() {
    throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

void BoidSimulator::AddBoid(IBoid* boid) {
    if (!boid) throw ArgumentNullException("boid");
    if (!_registered.insert(boid).second) return;
    _boids.push_back(boid);
    _boidLives.push_back(LifeOf(boid));
    _queuedForce.push_back(Vector2(0, 0));
    ++_version;
}

bool BoidSimulator::RemoveBoid(IBoid* boid) {
    if (!boid) throw ArgumentNullException("boid");
    if (_registered.erase(boid) == 0) return false;
    const auto i = std::find(_boids.begin(), _boids.end(), boid) - _boids.begin();
    _boids.erase(_boids.begin() + i);
    _boidLives.erase(_boidLives.begin() + i);
    _queuedForce.erase(_queuedForce.begin() + i);
    ++_version;
    return true;
}

void BoidSimulator::AddForce(IBoidForce* force) {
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
    const auto it = std::find(_boids.begin(), _boids.end(), boid);
    return it == _boids.end() ? Vector2(0, 0) : _queuedForce[it - _boids.begin()];
}

void BoidSimulator::PruneDestroyed() {
    for (size_t i = _boids.size(); i-- > 0;)
        if (IsGone(_boidLives[i])) {
            _registered.erase(_boids[i]);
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

void BoidSimulator::Update(float deltaTime) {
    PruneDestroyed();
    const uint64_t version = _version;
    const size_t count = _boids.size();
    const float maximumForce = _settings->MaximumForce;
    {
        FlagScope step(_inStep);
        _gridValid = false;
        for (size_t i = 0; i < count; ++i) {
            IBoid& boid = *_boids[i];
            Vector2 force(0, 0);
            for (size_t f = 0; f < _forces.size(); ++f) {
                IBoidForce& boidForce = *_forces[f];
                if (boidForce.ShouldApply(boid)) force = force + boidForce.CalculateForce(boid);
                if (_version != version) ThrowModified();
            }
            if (force.SqrMagnitude() > maximumForce * maximumForce) force = force.Normalized() * maximumForce;
            _queuedForce[i] = force;
        }
        _gridValid = false;
    }
    for (size_t i = 0; i < count; ++i) {
        _boids[i]->ApplyForce(_queuedForce[i], deltaTime);
        if (_version != version) ThrowModified();
    }
}

void BoidSimulator::EnsureGrid() {
    if (_gridValid) return;
    auto& positions = _grid.Positions();
    positions.resize(_boids.size());
    for (size_t i = 0; i < _boids.size(); ++i) positions[i] = _boids[i]->Position();
    // Cells as large as the widest neighbour radius in use, so that the usual query spans 3 × 3 cells.
    const BoidSettings& s = *_settings;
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
    const bool useGrid = _inStep && !_gridBusy &&
                         (_searchMode == BoidSearchMode::Grid ||
                          (_searchMode == BoidSearchMode::Automatic && _boids.size() >= GRID_MINIMUM_BOIDS));
    if (useGrid) {
        EnsureGrid();
        FlagScope busy(_gridBusy);
        _grid.Query(position, radius, [&](uint32_t i) {
            const bool more = visit(*_boids[i]);
            if (_version != version) ThrowModified();
            return more;
        });
        return;
    }
    const float squaredRadius = radius * radius;
    for (size_t i = 0; i < _boids.size(); ++i) {
        const IBoid& boid = *_boids[i];
        if (!BoidWithinRadius(boid.Position(), position, squaredRadius)) continue;
        const bool more = visit(boid);
        if (_version != version) ThrowModified();
        if (!more) return;
    }
}

}  // namespace ambient
