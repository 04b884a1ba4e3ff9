/*
 * Weights each source cell by a factor that depends on its column alone, through a
 * DepthCorrectionImpl1D. The helper is made in Start from this map's own width, or on the first
 * frame from the source's width.
 */
#include "maps/VerticalDepthCorrectionMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VerticalDepthCorrectionMap, [](auto& t) {
    t.template Base<FilterMap>()
        .Field("_overrideMap", &VerticalDepthCorrectionMap::_overrideMap)
        .Field("OverrideCorrectionArray", &VerticalDepthCorrectionMap::OverrideCorrectionArray);
});

// The override table is handed over here and nowhere else, so switching _overrideMap later has no
// effect until Start builds the helper again.
void VerticalDepthCorrectionMap::CreateImpl(int width) {
    _impl.emplace(width);
    if (_overrideMap) _impl->SetCorrectionValues(OverrideCorrectionArray);
}

void VerticalDepthCorrectionMap::Start() {
    CreateImpl(GetWidth());
}

void VerticalDepthCorrectionMap::ProcessMap(MapSource& source, std::span<const float>,
                                            std::span<float> dest) {
    const int width = source.GetWidth(), height = source.GetHeight();
    // A reader may get here before this map's first frame.
    if (!_impl) CreateImpl(width);
    DepthCorrectionImpl1D::ReportUncorrectedColumns("VerticalDepthCorrectionMap", width, _impl->Length(),
                                                    _reportedWidth);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dest[static_cast<size_t>(x + y * width)] = _impl->GetCorrectionValue(x, source.ReadValue(x, y));
}

}  // namespace ambient
