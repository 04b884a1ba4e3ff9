#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace ambient {

// The squared distance of every neighbour test. The scan, the grid and the simulator's one-query pass
// all use this one expression, so that they agree bit for bit.
inline float BoidSquaredDistance(float candidateX, float candidateY, const Vector2& position) {
    const float dx = candidateX - position.x, dy = candidateY - position.y;
    return dx * dx + dy * dy;
}

inline float BoidSquaredDistance(const Vector2& candidate, const Vector2& position) {
    return BoidSquaredDistance(candidate.x, candidate.y, position);
}

inline bool BoidWithinRadius(const Vector2& candidate, const Vector2& position, float squaredRadius) {
    return BoidSquaredDistance(candidate, position) <= squaredRadius;
}

// Hashed uniform-grid neighbour index over a snapshot of positions, indexed by registration order.
// Only occupied cells are stored, so a boid far from the flock costs one more cell instead of
// coarsening every cell. A query returns exactly the indices the linear scan would return, in the
// same ascending order: the candidates of the covered cells are tested with BoidWithinRadius from a
// copy of the positions in cell order (so the test reads memory in sequence), the members marked in
// a bitset and read back in index order. Order matters because the forces sum their neighbours in
// float.
class BoidGrid {
public:
    // The snapshot to index; fill it, then Build. Storage is kept between builds.
    std::vector<Vector2>& Positions() { return _positions; }
    const std::vector<Vector2>& Positions() const { return _positions; }

    // cellSize is the typical query radius; a non-positive one is chosen from the extent.
    void Build(float cellSize);

    // Calls visit(index) for every indexed position within radius of `position`, ascending; visit
    // returns false to stop.
    template <class F>
    void Query(const Vector2& position, float radius, F&& visit);

    // Serves a query of `radius` around every indexed position at once. Calls
    // visit(i, index, x, y, count) once for every index i, in no particular order, with a list of
    // candidates: `count` indices ascending and their positions' coordinates, holding every index
    // within radius of position i (and others); the caller tests them. The points of a cell share
    // one list.
    template <class F>
    void QueryAll(float radius, F&& visit);

    // The cell layout: cell (i, j) holds the points with floor(p / size) = (i, j). The cells are
    // fixed in the world rather than at the flock's corner, so no outlier moves them.
    double CellSize() const { return 1.0 / _invCell; }
    size_t OccupiedCells() const { return _cellCount; }

private:
    // Cell coordinates are clamped so that they fit in 64 bits; points beyond (2^62 cells out) share
    // the outermost cells, which stays exact.
    static constexpr double CELL_LIMIT = 4611686018427387904.0;  // 2^62
    struct Slot {
        int64_t x = 0, y = 0;
        uint32_t cell = 0;
        uint32_t stamp = 0;  // the slot is in use when it equals the build's stamp
    };

    // The cells a member of a query at [lo, hi] on one axis can lie in. A member lies within |radius|
    // of the query per axis up to float rounding of the distance (relative 2^-23) and an underflowing
    // square (below 1e-18); the margin covers both and the rounding of these doubles, and the cell
    // mapping is monotonic, so no member can fall outside the covered cells.
    void Cover(double lo, double hi, float radius, int64_t& first, int64_t& last) const {
        const double reach = std::fmax(std::fabs(static_cast<double>(radius)) * (1.0 + 1e-5), 1e-18) +
                             std::fmax(std::fabs(lo), std::fabs(hi)) * 1e-12;
        first = Cell(lo - reach);
        last = Cell(hi + reach);
    }
    // A span wider than the occupied cells is cheaper as a scan.
    bool Scannable(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const {
        const double span = (static_cast<double>(x1) - static_cast<double>(x0) + 1) *
                            (static_cast<double>(y1) - static_cast<double>(y0) + 1);
        return span <= static_cast<double>(_cellCount);
    }
    // Marks the indices of the cells in the span that keep(slot in cell order) accepts; widens
    // [lowWord, highWord] to the marked words.
    template <class Keep>
    void Mark(int64_t x0, int64_t x1, int64_t y0, int64_t y1, Keep&& keep, uint32_t& lowWord,
              uint32_t& highWord) {
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x) {
                const int64_t cell = FindCell(x, y);
                if (cell < 0) continue;
                for (uint32_t k = _cellStart[cell], end = _cellStart[cell + 1]; k < end; ++k) {
                    if (!keep(k)) continue;
                    const uint32_t item = _cellItems[k], w = item >> 6;
                    _marks[w] |= uint64_t{1} << (item & 63);
                    if (w < lowWord) lowWord = w;
                    if (w > highWord) highWord = w;
                }
            }
    }
    int64_t Cell(double v) const {
        const double t = std::floor(v * _invCell);
        if (!(t > -CELL_LIMIT)) return static_cast<int64_t>(-CELL_LIMIT);
        if (t >= CELL_LIMIT) return static_cast<int64_t>(CELL_LIMIT);
        return static_cast<int64_t>(t);
    }
    size_t Home(int64_t x, int64_t y) const {
        const uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                           static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>((h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull >> _shift);
    }
    // The cell's index, or -1 when no point lies in it.
    int64_t FindCell(int64_t x, int64_t y) const {
        for (size_t s = Home(x, y);; s = (s + 1) & _mask) {
            const Slot& slot = _table[s];
            if (slot.stamp != _stamp) return -1;
            if (slot.x == x && slot.y == y) return slot.cell;
        }
    }
    template <class F>
    void ScanAll(const Vector2& position, float squaredRadius, F& visit);

    std::vector<Vector2> _positions;
    std::vector<int32_t> _cellOf;         // -1 for a position that is not finite
    std::vector<uint32_t> _cellStart;     // CSR offsets by cell index, one past the last cell
    std::vector<uint32_t> _cellItems;     // indices, ascending within each cell
    std::vector<Vector2> _cellPositions;  // the positions of _cellItems
    std::vector<uint64_t> _marks;         // all zero between queries
    std::vector<Slot> _table;             // open addressing, key → cell index
    std::vector<uint32_t> _identity;      // 0, 1, …: every index, the candidates of a scan
    std::vector<float> _x, _y;            // the positions' coordinates, for a scan's candidates
    std::vector<uint32_t> _candidates;    // one cell's neighbourhood, ascending
    std::vector<float> _candidateX, _candidateY;
    size_t _mask = 0;
    int _shift = 64;
    uint32_t _stamp = 0;
    size_t _cellCount = 0;
    bool _useCells = false;
    double _invCell = 1;
};

template <class F>
void BoidGrid::ScanAll(const Vector2& position, float squaredRadius, F& visit) {
    const uint32_t n = static_cast<uint32_t>(_positions.size());
    for (uint32_t i = 0; i < n; ++i)
        if (BoidWithinRadius(_positions[i], position, squaredRadius))
            if (!visit(i)) return;
}

template <class F>
void BoidGrid::Query(const Vector2& position, float radius, F&& visit) {
    const float squaredRadius = radius * radius;
    if (!_useCells || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(squaredRadius)) {
        ScanAll(position, squaredRadius, visit);
        return;
    }
    int64_t x0, x1, y0, y1;
    Cover(position.x, position.x, radius, x0, x1);
    Cover(position.y, position.y, radius, y0, y1);
    if (!Scannable(x0, x1, y0, y1)) {
        ScanAll(position, squaredRadius, visit);
        return;
    }

    uint32_t lowWord = UINT32_MAX, highWord = 0;
    Mark(
        x0, x1, y0, y1,
        [&](uint32_t k) { return BoidWithinRadius(_cellPositions[k], position, squaredRadius); }, lowWord,
        highWord);
    if (lowWord == UINT32_MAX) return;

    // Leaves the marks clear even when the visitor throws or stops early.
    struct ClearRest {
        std::vector<uint64_t>& marks;
        uint32_t next, high;
        ~ClearRest() {
            for (uint32_t w = next; w <= high; ++w) marks[w] = 0;
        }
    } clear{_marks, lowWord, highWord};

    for (uint32_t w = lowWord; w <= highWord; ++w) {
        uint64_t bits = _marks[w];
        _marks[w] = 0;
        clear.next = w + 1;
        while (bits) {
            const uint32_t i = (w << 6) | static_cast<uint32_t>(std::countr_zero(bits));
            bits &= bits - 1;
            if (!visit(i)) return;
        }
    }
}

}  // namespace ambient

namespace ambient {

template <class F>
void BoidGrid::QueryAll(float radius, F&& visit) {
    const uint32_t n = static_cast<uint32_t>(_positions.size());
    const float squaredRadius = radius * radius;
    if (!_useCells || !std::isfinite(squaredRadius)) {
        for (uint32_t i = 0; i < n; ++i) visit(i, _identity.data(), _x.data(), _y.data(), n);
        return;
    }
    // A position that is not finite is within no finite radius of anything; the scan says so.
    for (uint32_t i = 0; i < n; ++i)
        if (_cellOf[i] < 0) visit(i, _identity.data(), _x.data(), _y.data(), n);
    for (size_t cell = 0; cell < _cellCount; ++cell) {
        const uint32_t begin = _cellStart[cell], end = _cellStart[cell + 1];
        double loX = INFINITY, hiX = -INFINITY, loY = INFINITY, hiY = -INFINITY;
        for (uint32_t k = begin; k < end; ++k) {
            loX = std::fmin(loX, _cellPositions[k].x);
            hiX = std::fmax(hiX, _cellPositions[k].x);
            loY = std::fmin(loY, _cellPositions[k].y);
            hiY = std::fmax(hiY, _cellPositions[k].y);
        }
        int64_t x0, x1, y0, y1;
        Cover(loX, hiX, radius, x0, x1);
        Cover(loY, hiY, radius, y0, y1);
        if (!Scannable(x0, x1, y0, y1)) {
            for (uint32_t k = begin; k < end; ++k)
                visit(_cellItems[k], _identity.data(), _x.data(), _y.data(), n);
            continue;
        }
        uint32_t lowWord = UINT32_MAX, highWord = 0, count = 0;
        Mark(
            x0, x1, y0, y1, [](uint32_t) { return true; }, lowWord, highWord);
        for (uint32_t w = lowWord; w <= highWord && lowWord != UINT32_MAX; ++w) {
            uint64_t bits = _marks[w];
            _marks[w] = 0;
            while (bits) {
                const uint32_t i = (w << 6) | static_cast<uint32_t>(std::countr_zero(bits));
                bits &= bits - 1;
                _candidates[count] = i;
                _candidateX[count] = _positions[i].x;
                _candidateY[count++] = _positions[i].y;
            }
        }
        for (uint32_t k = begin; k < end; ++k)
            visit(_cellItems[k], _candidates.data(), _candidateX.data(), _candidateY.data(), count);
    }
}

}  // namespace ambient
