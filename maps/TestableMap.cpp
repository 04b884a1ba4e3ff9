/*
 * Passes the source map through while presence is set and writes zeros otherwise.
 */
#include "maps/TestableMap.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TestableMap, [](auto& t) {
    t.template Base<FilterMap>().Field("presence", &TestableMap::presence);
});

void TestableMap::ProcessMap(MapSource& source, std::span<const float>, std::span<float> dest) {
    const std::span<const float> s = presence ? source.GetMap() : std::span<const float>();
    // Cells beyond a short source array become 0, so dest is fully overwritten.
    for (size_t i = 0; i < dest.size(); ++i) dest[i] = i < s.size() ? s[i] : 0.0f;
}

}  // namespace ambient
