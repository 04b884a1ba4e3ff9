/*
 * Runs a filter over another map and keeps the result until the source's generation changes.
 * GetMap compares generations, lets the subclass's ProcessMap fill the working buffer, then swaps
 * it in as the current result. The other getters forward to the source and fall back to neutral
 * values without one.
 */
#include "maps/FilterMap.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "signal/Exceptions.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(FilterMap,
                      [](auto& t) { t.template Base<MapSource>().Field("source", &FilterMap::source); });

std::span<const float> FilterMap::GetMap() {
    MapSource* s = source.Get();
    const int generation = s ? s->GetGenerationId() : NO_GENERATION;
    // The empty test matters on the first read: a source reporting NO_GENERATION would otherwise
    // match the initial id and get an empty map.
    if (!filteredMap.empty() && generation == filteredMapGenerationId) return filteredMap;
    if (!s || !s->IsReady()) throw InvalidOperationException("Attempted to use map while not ready");
    const size_t n = static_cast<size_t>(s->GetWidth()) * static_cast<size_t>(s->GetHeight());
    if (filteredMap.size() != n) {
        filteredMap.assign(n, 0.0f);
        workingMap.assign(n, 0.0f);
    }
    // Two buffers let a filter read its last result while writing the new one; the swap exchanges
    // them without copying cells.
    ProcessMap(*s, filteredMap, workingMap);
    filteredMap.swap(workingMap);
    filteredMapGenerationId = generation;
    return filteredMap;
}

int FilterMap::GetWidth() {
    MapSource* s = source.Get();
    return s ? s->GetWidth() : 0;
}

int FilterMap::GetHeight() {
    MapSource* s = source.Get();
    return s ? s->GetHeight() : 0;
}

bool FilterMap::IsReady() {
    MapSource* s = source.Get();
    return s && s->IsReady();
}

float FilterMap::GetMaxValue() {
    MapSource* s = source.Get();
    return s ? s->GetMaxValue() : 0.0f;
}

int FilterMap::GetGenerationId() {
    MapSource* s = source.Get();
    return s ? s->GetGenerationId() : NO_GENERATION;
}

void FilterMap::CopyFirstRowDown(std::span<float> dest, int width) {
    if (width <= 0) return;
    const size_t w = static_cast<size_t>(width);
    // Stops before a partial last row: width 12 and 30 cells fill 12 to 23 and leave 24 to 29.
    for (size_t start = w; start + w <= dest.size(); start += w)
        std::copy(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(w),
                  dest.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace ambient
