#include "boids/BoidGrid.h"

#include <algorithm>

namespace ambient {

void BoidGrid::Build(float cellSize) {
    const size_t n = _positions.size();
    _cellOf.resize(n);
    _cellItems.resize(n);
    _marks.assign((n + 63) / 64, 0);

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

    const double extent = std::max(maxX - minX, maxY - minY);
    double cell = cellSize;
    if (!(cell > 0) || !std::isfinite(cell))
        cell = extent > 0 ? extent / std::sqrt(static_cast<double>(n)) : 1.0;
    // Slightly larger than the radius, so that a query of that radius spans at most 3 × 3 cells.
    cell *= 1.01;
    if (!(cell > 0)) cell = 1.0;
    // A few far outliers must not make the grid huge: coarser cells stay exact, only slower.
    const double maxCells = 4.0 * static_cast<double>(n) + 64.0;
    // The cell count follows the flock's extent from step to step; room for the largest one means
    // a moving flock never makes a step allocate.
    _cellStart.reserve(static_cast<size_t>(maxCells) + 1);
    double dimX = std::floor((maxX - minX) / cell) + 1, dimY = std::floor((maxY - minY) / cell) + 1;
    while (dimX * dimY > maxCells) {
        cell *= 2;
        dimX = std::floor((maxX - minX) / cell) + 1;
        dimY = std::floor((maxY - minY) / cell) + 1;
    }
    _minX = minX;
    _minY = minY;
    _invCell = 1.0 / cell;
    _dimX = static_cast<int>(dimX);
    _dimY = static_cast<int>(dimY);

    const size_t cells = static_cast<size_t>(_dimX) * _dimY;
    _cellStart.assign(cells + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const Vector2& p = _positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            _cellOf[i] = -1;
            continue;
        }
        const int32_t c = CellY(p.y) * _dimX + CellX(p.x);
        _cellOf[i] = c;
        ++_cellStart[c + 1];
    }
    for (size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    // Filling in index order keeps every cell's list ascending. The fill advances each cell's start to
    // its end; shifting by one restores the starts.
    for (size_t i = 0; i < n; ++i) {
        const int32_t c = _cellOf[i];
        if (c >= 0) _cellItems[_cellStart[c]++] = static_cast<uint32_t>(i);
    }
    for (size_t c = cells; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
}

}  // namespace ambient
