/*
 * Reads single cells, blends and neighbourhood extremes from whatever array a subclass returns.
 * World positions pass through WorldToRadar to normalised coordinates, are scaled by the map size
 * to cells, and end in ReadValue, which fetches the array through GetMap for each cell. A map that
 * is not ready reads as 0, so these reads do not reach GetMap too early.
 */
#include "maps/MapSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(MapSource, [](auto& t) { t.Field("positionMapper", &MapSource::positionMapper); });

int MapSource::Trunc(float v) {
    constexpr float LIMIT = 1.0e9f;
    if (std::isnan(v)) return -static_cast<int>(LIMIT);
    // Clamped first because casting a float outside the int range is undefined; 1e9 also leaves
    // room for adding small cell offsets.
    return static_cast<int>(std::clamp(v, -LIMIT, LIMIT));
}

Vector2 MapSource::WorldToRadar(Vector3 worldPos) const {
    if (const RadarDataPositionMapper* m = positionMapper.Get())
        return m->TranslateWorldPositionToRadar(worldPos);
    return Vector2(worldPos.x, worldPos.y);
}

float MapSource::ReadValue(int x, int y) {
    if (!IsReady()) return 0.0f;
    const std::span<const float> map = GetMap();
    // With a width of 12, (13, 0) gives index 13, the cell at (1, 1). The 64-bit sum keeps far-off
    // coordinates from overflowing.
    const long long i = static_cast<long long>(x) + static_cast<long long>(y) * GetWidth();
    return i >= 0 && i < static_cast<long long>(map.size()) ? map[static_cast<size_t>(i)] : 0.0f;
}

float MapSource::ReadValueClamped(int x, int y) {
    if (!IsReady()) return 0.0f;
    // Off-map cells give 0, not the nearest edge value.
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0.0f;
    return ReadValue(x, y);
}

float MapSource::ReadValueClamped(Vector2 radarPos) {
    return ReadValueClamped(Trunc(radarPos.x * static_cast<float>(GetWidth())),
                            Trunc(radarPos.y * static_cast<float>(GetHeight())));
}

float MapSource::ReadValueInterpolated(float x, float y) {
    if (!IsReady()) return 0.0f;
    const int width = GetWidth(), height = GetHeight();
    // Written so that NaN fails the test too.
    if (!(x >= 0.0f && y >= 0.0f && x <= static_cast<float>(width) && y <= static_cast<float>(height)))
        return 0.0f;
    const int x0 = std::max(Trunc(x - 0.5f), 0), y0 = std::max(Trunc(y - 0.5f), 0);
    // At x = width = 12 the right neighbour would be column 12, which ReadValue takes from the
    // next row, so it is held at 11.
    const int x1 = std::min(Trunc(x + 0.5f), width - 1), y1 = std::min(Trunc(y + 0.5f), height - 1);
    const float a = ReadValue(x0, y0), b = ReadValue(x1, y0);
    const float c = ReadValue(x0, y1), d = ReadValue(x1, y1);
    const float tx = Mathf::Clamp01(x - static_cast<float>(x0));
    const float ty = Mathf::Clamp01(y - static_cast<float>(y0));
    auto lerp = [](float p, float q, float t) { return p + t * (q - p); };
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float MapSource::ReadValueInterpolated(Vector2 radarPos) {
    return ReadValueInterpolated(radarPos.x * static_cast<float>(GetWidth()),
                                 radarPos.y * static_cast<float>(GetHeight()));
}

float MapSource::ReadValueAtWorldPositionClamped(Vector3 worldPos) {
    return ReadValueClamped(WorldToRadar(worldPos));
}

float MapSource::ReadValueAtWorldPositionInterpolated(Vector3 worldPos) {
    return ReadValueInterpolated(WorldToRadar(worldPos));
}

namespace {
// Visits 21 cells. Those beyond the map are passed to f as 0 rather than skipped, so callers see
// them in their result.
template <class F>
void ForEachNeighbor(MapSource& map, Vector3 worldPos, F&& f) {
    const Vector2 uv = map.WorldToRadar(worldPos);
    const int c = MapSource::Trunc(uv.x * static_cast<float>(map.GetWidth()));
    const int r = MapSource::Trunc(uv.y * static_cast<float>(map.GetHeight()));
    for (int y = r - 3; y <= r + 3; ++y)
        for (int x = c - 1; x <= c + 1; ++x) f(map.ReadValueClamped(x, y));
}
}  // namespace

float MapSource::ReadNeighborAbsMaxAtWSClamped(Vector3 worldPos) {
    float best = 0.0f;
    ForEachNeighbor(*this, worldPos, [&](float v) { best = std::max(best, std::fabs(v)); });
    return best;
}

// Near a border the off-map zeros take part, so the result there is at most 0.
float MapSource::ReadNeighborMinAtWSClamped(Vector3 worldPos) {
    float best = MAX_FLOAT;
    ForEachNeighbor(*this, worldPos, [&](float v) { best = std::min(best, v); });
    return best;
}

// Stays MAX_FLOAT when the map has no cells; a sized map that is not ready gives 0.
float MapSource::ReadBinMinValue() {
    float best = MAX_FLOAT;
    const int width = GetWidth(), height = GetHeight();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) best = std::min(best, ReadValueClamped(x, y));
    return best;
}

}  // namespace ambient
