/*
 * Reduces each column to one value and writes it to every row. It ignores the previous result, so
 * nothing carries over between generations.
 */
#include "maps/MaxColumnMap.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(MaxColumnMap, [](auto& t) { t.template Base<FilterMap>(); });

void MaxColumnMap::ProcessMap(MapSource& source, std::span<const float>, std::span<float> dest) {
    const int width = source.GetWidth(), height = source.GetHeight();
    for (int x = 0; x < width; ++x) {
        int k = 0;
        float m = MAX_FLOAT;
        for (int y = 0; y < height; ++y) {
            const float v = source.ReadValue(x, y);
            if (v != 0.0f) {
                ++k;
                m = std::min(m, v);
            }
        }
        // One non-zero cell is not enough: 0, 7, 0, 5 gives 5, while 0, 7, 0, 0 gives MAX_FLOAT.
        const float result = k >= 2 ? m : MAX_FLOAT;
        for (int y = 0; y < height; ++y) dest[static_cast<size_t>(x + y * width)] = result;
    }
}

}  // namespace ambient
