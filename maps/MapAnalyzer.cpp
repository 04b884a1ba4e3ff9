/*
 * Accumulates, frame by frame, how often each whole map value occurs under a box collider, and
 * writes the result as text. Update converts the collider's bounds to a cell range, adds those
 * cells to the histogram, then rebuilds the strings from the running totals. Enabling the
 * component starts a new measurement.
 */
#include "maps/MapAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(MapAnalyzer, [](auto& t) {
    t.Field("map", &MapAnalyzer::map)
        .Field("mapper", &MapAnalyzer::mapper)
        .Field("percent", &MapAnalyzer::percent)
        .Field("raw", &MapAnalyzer::raw)
        .Field("meta", &MapAnalyzer::meta);
});

void MapAnalyzer::OnEnable() {
    histogram.clear();
    startTime = Time::UnscaledTime();
}

void MapAnalyzer::Update() {
    MapSource* m = map.Get();
    RadarDataPositionMapper* p = mapper.Get();
    if (!m || !m->IsReady()) return;
    auto* box = GetSceneObject().GetComponent<BoxCollider2D>();
    if (!box || !p) return;
    const Rect bounds = box->Bounds();
    const int width = m->GetWidth(), height = m->GetHeight();
    const Vector2 lo = p->TranslateWorldPositionToRadar(Vector3(bounds.XMin(), bounds.YMin(), 0));
    const Vector2 hi = p->TranslateWorldPositionToRadar(Vector3(bounds.XMax(), bounds.YMax(), 0));
    // The range is half open and takes in partly covered cells: with 12 columns, 0.30 to 0.55
    // spans 3.6 to 6.6, giving x0 = 3 and x1 = 7, so columns 3 to 6 are counted.
    const int x0 = MapSource::Trunc(lo.x * width), y0 = MapSource::Trunc(lo.y * height);
    const int x1 = MapSource::Trunc(std::ceil(hi.x * width)), y1 = MapSource::Trunc(std::ceil(hi.y * height));
    meta = fmt::format("duration: {}sec, range: ({}, {}) -> ({}, {})", Time::UnscaledTime() - startTime, x0,
                       y0, x1, y1);
    // Cells off the map read 0: they are counted at once rather than visited, so a collider of a
    // billion units (from a package) costs no more than the map.
    const int cx0 = std::clamp(x0, 0, width), cx1 = std::clamp(x1, 0, width);
    const int cy0 = std::clamp(y0, 0, height), cy1 = std::clamp(y1, 0, height);
    for (int y = cy0; y < cy1; ++y)
        for (int x = cx0; x < cx1; ++x) {
            int& count = histogram[MapSource::Trunc(m->ReadValueClamped(x, y))];
            if (count < std::numeric_limits<int>::max()) ++count;  // "nobody" may be saturated already
        }
    const auto span = [](int a, int b) { return std::max(0LL, static_cast<long long>(b) - a); };
    // Whole range minus the part on the map: (-2, 0) -> (4, 3) on a 12 × 12 map has 18 cells, 12
    // of them visited, so 6 count as zero. Trunc's limits keep the products within long long.
    const long long off = span(x0, x1) * span(y0, y1) - span(cx0, cx1) * span(cy0, cy1);
    if (off > 0) {
        int& nobody = histogram[0];
        nobody = static_cast<int>(std::min<long long>(nobody + off, std::numeric_limits<int>::max()));
    }

    // The share of each value between "nobody" (0) and the saturated maximum, which would drown it.
    const int maximum = MapSource::Trunc(m->GetMaxValue());
    // Stays 0 when only zeros and maxima were seen; the division below is then never reached,
    // because it runs for the same values that are summed here.
    long long total = 0;
    for (const auto& [value, count] : histogram)
        if (value != 0 && value != maximum) total += count;
    percent.clear();
    raw.clear();
    for (const auto& [value, count] : histogram) {
        // Rounded down to one decimal: 1 of 3 gives floor(333.3) / 10 = 33.3%.
        if (value != 0 && value != maximum)
            percent += fmt::format(
                "{}:{}%, ", value,
                std::floor(static_cast<double>(count) * 1000.0 / static_cast<double>(total)) / 10.0);
        raw += fmt::format("{}:{}, ", value, count);
    }
}

}  // namespace ambient
