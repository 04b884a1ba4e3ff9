/*
 * Weights row 0 of the source per column through an EdgeCorrectionImpl1D and copies it down the
 * map. The helper is made in Start, or on the first frame if that comes sooner.
 */
#include "maps/VerticalEdgeCorrectionMap.h"

#include "engine/scene/ComponentRegistry.h"
#include "maps/DepthCorrectionImpl1D.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VerticalEdgeCorrectionMap, [](auto& t) {
    t.template Base<FilterMap>().Field("WindowSize", &VerticalEdgeCorrectionMap::WindowSize);
});

void VerticalEdgeCorrectionMap::Start() {
    // WindowSize is read when the helper is made, so a later edit waits for the next Start.
    _impl.emplace(GetWidth(), WindowSize);
}

void VerticalEdgeCorrectionMap::ProcessMap(MapSource& source, std::span<const float>, std::span<float> dest) {
    const int width = source.GetWidth();
    if (!_impl) _impl.emplace(width, WindowSize);
    DepthCorrectionImpl1D::ReportUncorrectedColumns("VerticalEdgeCorrectionMap", width,
                                                    EdgeCorrectionImpl1D::Length(), _reportedWidth);
    for (int x = 0; x < width; ++x)
        dest[static_cast<size_t>(x)] = _impl->GetCorrectionValue(x, source.ReadValue(x, 0));
    // The loop above fills row 0 alone; the rows below get their values here.
    CopyFirstRowDown(dest, width);
}

}  // namespace ambient
