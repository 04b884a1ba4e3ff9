/*
 * Serves a zero-filled buffer that is resized on read when the smoothed depth length changes;
 * without a radar owner it is empty.
 */
#include "maps/EmptyMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(EmptyMap, [](auto& t) { t.template Base<DepthSpatialSmoothMap>(); });

std::span<const float> EmptyMap::GetMap() {
    const RadarData* r = Radar();
    const size_t length = r ? Meaningful(r->radarProcessed.depthSpatialSmoothed).size() : 0;
    if (data.size() != length) data.assign(length, 0.0f);
    return data;
}

}  // namespace ambient
