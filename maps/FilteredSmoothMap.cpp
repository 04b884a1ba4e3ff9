/*
 * Blurs the smoothed depth map into a private buffer and returns a view of it. The base class
 * supplies readiness and the input array, while columnSize and rowSize set the grid the kernel
 * walks. The next read rewrites the buffer, so a span kept from an earlier call does not hold its
 * old values.
 */
#include "maps/FilteredSmoothMap.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FilteredSmoothMap, [](auto& t) {
    t.template Base<DepthSpatialSmoothMap>()
        .Field("columnSize", &FilteredSmoothMap::columnSize)
        .Field("rowSize", &FilteredSmoothMap::rowSize);
});

// clang-format off
const std::array<float, 25> FilteredSmoothMap::blurKernel5 = {
    0.03f, 0.03f, 0.03f, 0.03f, 0.03f,
    0.03f, 0.05f, 0.05f, 0.05f, 0.03f,
    0.03f, 0.05f, 0.12f, 0.05f, 0.03f,
    0.03f, 0.05f, 0.05f, 0.05f, 0.03f,
    0.03f, 0.03f, 0.03f, 0.03f, 0.03f,
};
// clang-format on

std::span<const float> FilteredSmoothMap::GetMap() {
    if (!IsReady()) return {};
    const std::span<const float> smoothed = DepthSpatialSmoothMap::GetMap();
    // Clearing first leaves 0 in cells that the configured grid does not cover.
    _blurred.assign(smoothed.size(), 0.0f);
    // columnSize and rowSize come from the scene; cells they name beyond the array are left out.
    const long long size = static_cast<long long>(smoothed.size());
    auto index = [&](int x, int y) {
        // Widened before multiplying, so large scene sizes cannot overflow int.
        return static_cast<long long>(x) + static_cast<long long>(y) * columnSize;
    };
    for (int y = 0; y < rowSize; ++y)
        for (int x = 0; x < columnSize; ++x) {
            const long long out = index(x, y);
            if (out >= size) continue;
            float sum = 0.0f;
            for (int j = 0; j < 5; ++j)
                for (int k = 0; k < 5; ++k) {
                    const int nx = x + k - 2, ny = y + j - 2;
                    // Tested per axis, since a column of -1 would otherwise index the end of the
                    // previous row.
                    if (nx < 0 || ny < 0 || nx >= columnSize || ny >= rowSize) continue;
                    const long long in = index(nx, ny);
                    // The 25 weights sum to 1, but a corner cell reaches only nine of them, 0.42
                    // in all: a uniform 10 gives 4.2 there.
                    if (in < size) sum += smoothed[static_cast<size_t>(in)] * blurKernel5[j * 5 + k];
                }
            _blurred[static_cast<size_t>(out)] = sum;
        }
    return _blurred;
}

}  // namespace ambient
