#pragma once
#include <limits>
#include <span>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

// A readable float map in the radar grid layout (column x, row y at x + y × width) with its size,
// nominal maximum, readiness and the generation of the radar frame it was made from. Reads put cell i
// at [i, i + 1) in cell units.
class MapSource : public Component {
public:
    static constexpr float MAX_FLOAT = 3.4028235e38f;
    // The generation of a map without a radar frame behind it; no frame counter takes this value.
    static constexpr int NO_GENERATION = std::numeric_limits<int>::min();

    Handle<RadarDataPositionMapper> positionMapper;

    virtual std::span<const float> GetMap() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual bool IsReady() = 0;
    virtual float GetMaxValue() = 0;
    virtual int GetGenerationId() = 0;

    // No check against the map's width: x past the end of a row reads into the next row. Only
    // positions outside the array itself read 0.
    float ReadValue(int x, int y);
    float ReadValueClamped(int x, int y);
    float ReadValueClamped(Vector2 radarPos);
    float ReadValueInterpolated(float x, float y);
    float ReadValueInterpolated(Vector2 radarPos);
    float ReadValueAtWorldPositionClamped(Vector3 worldPos);
    float ReadValueAtWorldPositionInterpolated(Vector3 worldPos);
    // Over the 3 columns × 7 rows around the world position's cell.
    float ReadNeighborAbsMaxAtWSClamped(Vector3 worldPos);
    float ReadNeighborMinAtWSClamped(Vector3 worldPos);
    float ReadBinMinValue();

    // Normalised radar coordinates of a world position; the unit square at the origin without a mapper.
    Vector2 WorldToRadar(Vector3 worldPos) const;
    // Toward zero, like a cast, but total: NaN and values beyond the int range give a cell far outside.
    static int Trunc(float v);
};

AMBIENT_DECLARE_TYPE(MapSource);

}  // namespace ambient
