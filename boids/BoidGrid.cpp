#include "boids/BoidGrid.h"

#include <algorithm>

namespace ambient {

void BoidGrid::Build(float cellSize) {
    const size_t n = _positions.size();
    _cellOf.resize(n);
    _cellItems.resize(n);
    _cellPositions.resize(n);
    _candidates.resize(n);
    _candidateX.resize(n);
    _candidateY.resize(n);
    _identity.resize(n);
    _x.resize(n);
    _y.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _identity[i] = static_cast<uint32_t>(i);
        _x[i] = _positions[i].x;
        _y[i] = _positions[i].y;
    }
    _cellStart.assign(n + 1, 0);
    _marks.assign((n + 63) / 64, 0);
    _cellCount = 0;

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vector2& p : _positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        minX = std::min(minX, static_cast<double>(p.x));
        maxX = std::max(maxX, static_cast<double>(p.x));
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
    }
    _useCells = minX <= maxX;
    if (!_useCells) return;

    double cell = cellSize;
    if (!(cell > 0) || !std::isfinite(cell)) {
        const double extent = std::max(maxX - minX, maxY - minY);
        cell = extent > 0 ? extent / std::sqrt(static_cast<double>(n)) : 1.0;
    }
    // Slightly larger than the radius, so that a query of that radius spans at most 3 × 3 cells.
    cell *= 1.01;
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1.0;
    _invCell = 1.0 / cell;

    // At most half full; the table only grows, so a warmed-up flock builds without allocating.
    size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    if (_table.size() < capacity) {
        _table.assign(capacity, Slot{});
        _stamp = 0;
    }
    _mask = _table.size() - 1;
    _shift = 64 - std::countr_zero(_table.size());
    if (++_stamp == 0) {
        for (Slot& slot : _table) slot.stamp = 0;
        _stamp = 1;
    }

    for (size_t i = 0; i < n; ++i) {
        const Vector2& p = _positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            _cellOf[i] = -1;
            continue;
        }
        const int64_t x = Cell(p.x), y = Cell(p.y);
        size_t s = Home(x, y);
        while (_table[s].stamp == _stamp && !(_table[s].x == x && _table[s].y == y)) s = (s + 1) & _mask;
        Slot& slot = _table[s];
        if (slot.stamp != _stamp) slot = Slot{x, y, static_cast<uint32_t>(_cellCount++), _stamp};
        _cellOf[i] = static_cast<int32_t>(slot.cell);
        ++_cellStart[slot.cell + 1];
    }
    for (size_t c = 0; c < _cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    // Filling in index order keeps every cell's list ascending. The fill advances each cell's start to
    // its end; shifting by one restores the starts.
    for (size_t i = 0; i < n; ++i) {
        const int32_t c = _cellOf[i];
        if (c < 0) continue;
        _cellPositions[_cellStart[c]] = _positions[i];
        _cellItems[_cellStart[c]++] = static_cast<uint32_t>(i);
    }
    for (size_t c = _cellCount; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
}

}  // namespace ambient
