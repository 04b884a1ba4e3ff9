#include "maps/MapAnalyzer.h"

#include <cmath>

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
    const int x0 = MapSource::Trunc(lo.x * width), y0 = MapSource::Trunc(lo.y * height);
    const int x1 = MapSource::Trunc(std::ceil(hi.x * width)), y1 = MapSource::Trunc(std::ceil(hi.y * height));
    meta = fmt::format("duration: {}sec, range: ({}, {}) -> ({}, {})", Time::UnscaledTime() - startTime, x0,
                       y0, x1, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++histogram[MapSource::Trunc(m->ReadValueClamped(x, y))];

    // The share of each value between "nobody" (0) and the saturated maximum, which would drown it.
    const int maximum = MapSource::Trunc(m->GetMaxValue());
    long long total = 0;
    for (const auto& [value, count] : histogram)
        if (value != 0 && value != maximum) total += count;
    percent.clear();
    raw.clear();
    for (const auto& [value, count] : histogram) {
        if (value != 0 && value != maximum)
            percent += fmt::format(
                "{}:{}%, ", value,
                std::floor(static_cast<double>(count) * 1000.0 / static_cast<double>(total)) / 10.0);
        raw += fmt::format("{}:{}, ", value, count);
    }
}

}  // namespace ambient
