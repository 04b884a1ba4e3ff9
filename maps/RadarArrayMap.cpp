/*
 * Exposes one of the radar owner's arrays as a map without copying it. Each getter looks the owner
 * up again and returns an empty or zero answer when there is none; a subclass picks the array
 * through Array, and Meaningful cuts it to the grid.
 */
#include "maps/RadarArrayMap.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(RadarArrayMap, [](auto& t) {
    t.template Base<MapSource>().Field("maxValue", &RadarArrayMap::maxValue);
});

std::span<const float> RadarArrayMap::Meaningful(const std::vector<float>* array) {
    const RadarData* r = Radar();
    if (!array || !r) return {};
    // A negative count becomes 0 before the cast, which would turn it into a huge size. For 144
    // cells, an array of 200 is cut to 144 and one of 100 stays whole.
    const size_t cells = static_cast<size_t>(std::max(r->radarProcessed.CellCount(), 0));
    return std::span<const float>(array->data(), std::min(array->size(), cells));
}

std::span<const float> RadarArrayMap::GetMap() {
    const RadarData* r = Radar();
    return r ? Meaningful(Array(r->radarProcessed)) : std::span<const float>();
}

int RadarArrayMap::GetWidth() {
    const RadarData* r = Radar();
    return r ? r->radarProcessed.azimuthBinCount : 0;
}

int RadarArrayMap::GetHeight() {
    const RadarData* r = Radar();
    return r ? r->radarProcessed.elevationBinCount : 0;
}

bool RadarArrayMap::IsReady() {
    const RadarData* r = Radar();
    if (!r || r->radarProcessed.azimuthBinCount <= 0 || r->radarProcessed.elevationBinCount <= 0)
        return false;
    // Such a source is ready once the grid has a size, even while its array is empty; ReadValue
    // then gives 0.
    if (!_requiresArray) return true;
    const std::vector<float>* a = Array(r->radarProcessed);
    return a && !a->empty();
}

int RadarArrayMap::GetGenerationId() {
    const RadarData* r = Radar();
    return r ? r->radarGenerationId : NO_GENERATION;
}

}  // namespace ambient
