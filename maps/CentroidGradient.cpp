/*
 * Finds which way to step from a map cell to reach less presence. BlurredValue smooths the source
 * around a cell, getDirection scores the eight neighbours with the negated result, and the other
 * methods pick the best neighbour or draw one at random by weight. Start takes the grid size from
 * the source, and clear() sizes the cache and must run again whenever the map's values change.
 */
#include "maps/CentroidGradient.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "maps/FilteredSmoothMap.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(CentroidGradient, [](auto& t) {
    t.Field("gradientMapSource", &CentroidGradient::gradientMapSource)
        .Field("positionMapper", &CentroidGradient::positionMapper)
        .Field("rowSize", &CentroidGradient::rowSize)
        .Field("columnSize", &CentroidGradient::columnSize);
});

const std::array<float, 25>& CentroidGradient::blurKernel5 = FilteredSmoothMap::blurKernel5;
const std::array<float, 9> CentroidGradient::blurKernel = {0.1f, 0.1f, 0.1f, 0.1f, 0.2f,
                                                           0.1f, 0.1f, 0.1f, 0.1f};
// Row by row, so entry i is at x = i % 3 - 1, y = i / 3 - 1, and entry 4 is the cell itself.
const std::array<Vector2Int, 9> CentroidGradient::neighbors = {
    Vector2Int(-1, -1), Vector2Int(0, -1), Vector2Int(1, -1), Vector2Int(-1, 0), Vector2Int(0, 0),
    Vector2Int(1, 0),   Vector2Int(-1, 1), Vector2Int(0, 1),  Vector2Int(1, 1)};

void CentroidGradient::Start() {
    // Without a source the registered rowSize and columnSize stay in force.
    if (MapSource* m = gradientMapSource.Get()) {
        columnSize = m->GetWidth();
        rowSize = m->GetHeight();
    }
}

bool CentroidGradient::IsReady() {
    MapSource* m = gradientMapSource.Get();
    return m && m->IsReady();
}

void CentroidGradient::clear() {
    if (!IsReady()) return;
    const size_t cells =
        static_cast<size_t>(std::max(columnSize, 0)) * static_cast<size_t>(std::max(rowSize, 0));
    // -1 marks a cell as not yet computed.
    if (originGradientMap.size() != cells) originGradientMap.assign(cells, -1.0f);
    std::fill(originGradientMap.begin(), originGradientMap.end(), -1.0f);
}

float CentroidGradient::BlurredValue(Vector2Int cell) {
    MapSource* m = gradientMapSource.Get();
    const bool inside = cell.x >= 0 && cell.y >= 0 && cell.x < columnSize && cell.y < rowSize;
    // Until clear() has sized the cache to the grid, this stays null and the blur is computed on
    // each call.
    float* cached = inside && originGradientMap.size() == static_cast<size_t>(columnSize * rowSize)
                        ? &originGradientMap[static_cast<size_t>(cell.x + cell.y * columnSize)]
                        : nullptr;
    if (cached && *cached >= 0.0f) return *cached;
    float sum = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = cell.x + dx, y = cell.y + dy;
            // The penalty is not weighted by the kernel: at corner cell (0, 0), 16 of the 25
            // samples fall outside and take 16 off the sum.
            if (x < 0 || y < 0 || x >= columnSize || y >= rowSize || !m)
                sum -= 1.0f;
            else
                sum += m->ReadValue(x, y) * blurKernel5[static_cast<size_t>((dx + 2) + (dy + 2) * 5)];
        }
    if (cached) *cached = sum;
    return sum;
}

CentroidGradient::GradientInfo CentroidGradient::getDirection(Vector2Int cell) {
    GradientInfo info;
    float best = 0;
    bool first = true;
    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;
        const Vector2Int n(cell.x + neighbors[i].x, cell.y + neighbors[i].y);
        const bool inside = n.x >= 0 && n.y >= 0 && n.x < columnSize && n.y < rowSize;
        // Negating turns the least presence into the highest score; a neighbour off the grid
        // scores a neutral 0.
        const float p = inside ? -BlurredValue(n) : 0.0f;
        info.probabilityMap[i] = p;
        info.sum += p;
        // minValue starts at 0 and can only fall, so subtracting it in getDirectionRandom never
        // gives a negative weight.
        info.minValue = std::min(info.minValue, p);
        // The strict comparison lets the lowest index win a tie.
        if (first || p > best) {
            best = p;
            info.maxNeighbor = i;
            first = false;
        }
    }
    return info;
}

Vector2Int CentroidGradient::getDirectionMax(Vector2Int cell) {
    return neighbors[getDirection(cell).maxNeighbor];
}

Vector2 CentroidGradient::getDirectionMax(Vector3 worldPos) {
    RadarDataPositionMapper* p = positionMapper.Get();
    // Without a mapper, the world x and y are taken directly as radar coordinates from 0 to 1.
    const Vector2 r = p ? p->TranslateWorldPositionToRadar(worldPos) : Vector2(worldPos.x, worldPos.y);
    const int x =
        static_cast<int>(Mathf::Round(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(columnSize)));
    const int y = static_cast<int>(Mathf::Round(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(rowSize)));
    const Vector2Int d = getDirectionMax(Vector2Int(x, y));
    return Vector2(static_cast<float>(d.x), static_cast<float>(d.y));
}

Vector2Int CentroidGradient::getDirectionRandom(Vector2Int cell, float randomValue) {
    const GradientInfo info = getDirection(cell);
    // Each neighbour weighs its score minus minValue. If one scores -1 and seven score 0, the
    // weights total 7; a randomValue of 0.5 gives a threshold of 3.5, and with entry 0 as the -1,
    // entry 5 is the first to pass it.
    const float threshold = (info.sum - 8.0f * info.minValue) * randomValue;
    float running = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 7}) {
        running += info.probabilityMap[i] - info.minValue;
        if (running > threshold) return neighbors[i];
    }
    // Also the result when all weights are 0, as the running sum then never exceeds the threshold.
    return neighbors[8];
}

}  // namespace ambient
