/*
 * Bends the first row of a column map through a BowlCorrectionImpl1D and repeats the result down
 * the map. Start builds the helper from the fields, and ProcessMap passes it their current values
 * before each use.
 */
#include "maps/VerticalBowlCorrectionMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VerticalBowlCorrectionMap, [](auto& t) {
    t.template Base<FilterMap>()
        .Field("CenterDroop", &VerticalBowlCorrectionMap::CenterDroop)
        .Field("EdgeHeight", &VerticalBowlCorrectionMap::EdgeHeight)
        .Field("Coefficent", &VerticalBowlCorrectionMap::Coefficent)
        .Field("_a", &VerticalBowlCorrectionMap::_a)
        .Field("_b", &VerticalBowlCorrectionMap::_b);
});

void VerticalBowlCorrectionMap::Start() {
    _impl.emplace(_a, _b, Coefficent, CenterDroop, EdgeHeight, true);
}

void VerticalBowlCorrectionMap::ProcessMap(MapSource& source, std::span<const float>, std::span<float> dest) {
    // A frame can be processed before Start has run.
    if (!_impl) Start();
    _impl->UpdateParameters(_a, _b, Coefficent, CenterDroop, EdgeHeight, true);
    const int width = source.GetWidth();
    _impl->ApplyFisheyeFilter(source.GetMap(), width, dest);
    // Comes last because it spreads row 0 of dest.
    CopyFirstRowDown(dest, width);
}

}  // namespace ambient
