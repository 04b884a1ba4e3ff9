/*
 * Adds up one pull per radar cell whose value is strong enough, over the whole grid, for each boid
 * asked about; the cost is therefore cells times boids. Without an accessor, a usable data array
 * or a processed frame the force is zero.
 */
#include "boids/RadarRepelBoidForce.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RadarRepelBoidForce, [](auto& t) {
    t.Field("dataArray", &RadarRepelBoidForce::dataArray)
        .Field("Power", &RadarRepelBoidForce::Power)
        .Field("SearchRadius", &RadarRepelBoidForce::SearchRadius)
        .Field("MaximumVelocityValue", &RadarRepelBoidForce::MaximumVelocityValue)
        .Field("Cutoff", &RadarRepelBoidForce::Cutoff);
});

bool RadarRepelBoidForce::ShouldApply(const IBoid& boid) {
    const Vector2 p = boid.Position();
    return Enabled() && std::isfinite(p.x) && std::isfinite(p.y);
}

Vector2 RadarRepelBoidForce::CalculateForce(const IBoid& boid) {
    const RadarDataAccessor* accessor = RadarDataAccessor::Instance.Get();
    if (!Enabled() || !accessor || !accessor->TestDataArray(dataArray)) return Vector2(0, 0);
    const RadarProcessed* processed = accessor->Processed();
    const std::vector<float>* data = accessor->GetDataArray(dataArray);
    if (!processed || !data) return Vector2(0, 0);
    const std::span<const float> cells(*data);
    const int width = processed->azimuthBinCount, height = processed->elevationBinCount;
    const Vector2 p = boid.Position();
    Vector2 sum(0, 0);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Vector2 cell;
            const float value = accessor->GetPoint(cells, x, y, cell);
            // First, so that a quiet cell costs one division.
            const float m = std::fabs(value / MaximumVelocityValue);
            // The sign of the value is gone by now, so movement either way counts. With the
            // defaults a value of -16 gives 0.5 and stays, while 15 gives about 0.47 and is
            // skipped.
            if (m < Cutoff) continue;
            const Vector2 d = cell - p;
            const float dist = d.Magnitude();
            // A cell exactly at the boid has no direction, and dividing by its distance would make
            // the whole sum NaN.
            if (dist == 0) continue;
            const float falloff = 1 - Mathf::Clamp01(dist / SearchRadius);
            // With the defaults, m 0.5 at distance 0.25 has falloff 0.75 and adds a pull of length
            // 0.375; from SearchRadius on a cell adds nothing.
            sum = sum + d / dist * Power * m * falloff;
        }
    }
    return sum;
}

}  // namespace ambient
