#pragma once
#include <array>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

// A direction field over a blurred map: from every cell, toward the neighbour with the least
// presence. Blurred values are computed on demand and cached until clear().
class CentroidGradient : public Component {
public:
    AMBIENT_REFLECT(CentroidGradient);

    struct GradientInfo {
        std::array<float, 9> probabilityMap{};
        float sum = 0;
        float minValue = 0;
        int maxNeighbor = 0;
    };

    static const std::array<float, 25>& blurKernel5;
    static const std::array<float, 9> blurKernel;
    static const std::array<Vector2Int, 9> neighbors;

    Handle<MapSource> gradientMapSource;
    Handle<RadarDataPositionMapper> positionMapper;
    std::vector<float> originGradientMap;
    int rowSize = 0;
    int columnSize = 0;

    void Start() override;
    bool IsReady();
    void clear();

    // The blurred value of a cell: 5 × 5 kernel, −1 for every neighbour outside the map.
    float BlurredValue(Vector2Int cell);
    GradientInfo getDirection(Vector2Int cell);
    Vector2Int getDirectionMax(Vector2Int cell);
    Vector2 getDirectionMax(Vector3 worldPos);
    Vector2Int getDirectionRandom(Vector2Int cell, float randomValue);
};

}  // namespace ambient
