#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace ambient {

// The membership test of every neighbour query. The scan and the grid both use this one expression,
// so that they agree bit for bit.
inline bool BoidWithinRadius(const Vector2& candidate, const Vector2& position, float squaredRadius) {
    return (candidate - position).SqrMagnitude() <= squaredRadius;
}

// Uniform-grid neighbour index over a snapshot of positions, indexed by registration order. A query
// returns exactly the indices the linear scan would return, in the same ascending order: cells only
// choose candidates, which are marked in a bitset and then read back in index order and tested with
// BoidWithinRadius. Order matters because the forces sum their neighbours in float.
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

    int CellCountX() const { return _dimX; }
    int CellCountY() const { return _dimY; }

private:
    int CellX(double x) const { return ClampCell(std::floor((x - _minX) * _invCell), _dimX); }
    int CellY(double y) const { return ClampCell(std::floor((y - _minY) * _invCell), _dimY); }
    static int ClampCell(double t, int dim) {
        if (!(t > 0)) return 0;
        if (t >= dim - 1) return dim - 1;
        return static_cast<int>(t);
    }
    template <class F>
    void ScanAll(const Vector2& position, float squaredRadius, F& visit);

    std::vector<Vector2> _positions;
    std::vector<int32_t> _cellOf;      // -1 for a position that is not finite
    std::vector<uint32_t> _cellStart;  // CSR offsets, one past the last cell
    std::vector<uint32_t> _cellItems;  // indices, ascending within each cell
    std::vector<uint64_t> _marks;      // all zero between queries
    bool _useCells = false;
    double _minX = 0, _minY = 0, _invCell = 1;
    int _dimX = 1, _dimY = 1;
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
    // A member lies within |radius| of the query per axis up to float rounding of the distance
    // (relative 2^-23) and an underflowing square (below 1e-18); the margin covers both, and the cell
    // mapping is monotonic, so no member can fall outside the covered cells.
    const double reach = std::fmax(std::fabs(static_cast<double>(radius)) * (1.0 + 1e-5), 1e-18);
    const double rx = reach + std::fabs(static_cast<double>(position.x)) * 1e-12;
    const double ry = reach + std::fabs(static_cast<double>(position.y)) * 1e-12;
    const int x0 = CellX(position.x - rx), x1 = CellX(position.x + rx);
    const int y0 = CellY(position.y - ry), y1 = CellY(position.y + ry);
    if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) * 2 > static_cast<int64_t>(_dimX) * _dimY) {
        ScanAll(position, squaredRadius, visit);
        return;
    }

    uint32_t lowWord = UINT32_MAX, highWord = 0;
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* begin = _cellItems.data() + _cellStart[static_cast<size_t>(y) * _dimX + x0];
        const uint32_t* end = _cellItems.data() + _cellStart[static_cast<size_t>(y) * _dimX + x1 + 1];
        for (const uint32_t* it = begin; it != end; ++it) {
            const uint32_t w = *it >> 6;
            _marks[w] |= uint64_t{1} << (*it & 63);
            if (w < lowWord) lowWord = w;
            if (w > highWord) highWord = w;
        }
    }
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
            if (BoidWithinRadius(_positions[i], position, squaredRadius))
                if (!visit(i)) return;
        }
    }
}

}  // namespace ambient
