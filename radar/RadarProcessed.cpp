#include "radar/RadarProcessed.h"

#include <fmt/format.h>
#include <algorithm>

#include "host/facade/AmbientDebug.h"

namespace ambient {

namespace {
constexpr std::string_view TYPE = "RadarProcessed";
}

StaticValue<int32_t, RadarProcessed> RadarProcessed::radarFrameSize{144};

RadarProcessed::RadarProcessed() {
    ForEachArray(
        [](std::string_view, std::vector<float>& a) { a.assign(static_cast<size_t>(radarFrameSize), 0.0f); });
}

RadarProcessed::RadarProcessed(const RadarProcessed& other) {
    *this = other;
}

RadarProcessed& RadarProcessed::operator=(const RadarProcessed& other) {
    if (this == &other) return *this;
    energy = other.energy;
    depth = other.depth;
    velocity = other.velocity;
    elevationBinCount = other.elevationBinCount;
    azimuthBinCount = other.azimuthBinCount;
    binSize = other.binSize;
    velocityCorrected = other.velocityCorrected;
    depthVertical = other.depthVertical;
    velocityVertical = other.velocityVertical;
    preSpatialAlpha = other.preSpatialAlpha;
    postSpatialAlpha = other.postSpatialAlpha;
    fastSpatialOutput = other.fastSpatialOutput;
    inverted = other.inverted;
    positiveVelocityData = other.positiveVelocityData;
    negativeVelocityData = other.negativeVelocityData;
    filteredVelocityPositive = other.filteredVelocityPositive;
    filteredVelocityNegative = other.filteredVelocityNegative;
    depthSpatialSmoothed = other.depthSpatialSmoothed ? &postSpatialAlpha : nullptr;
    return *this;
}

bool RadarProcessed::IsSupportedGrid(int32_t elevationBins, int32_t azimuthBins) {
    return elevationBins >= 2 && azimuthBins >= 2 &&
           static_cast<int64_t>(elevationBins) * azimuthBins <= MAX_CELLS;
}

bool RadarProcessed::CopyFrom(const RadarSource& radarSource) {
    if (!IsSupportedGrid(radarSource.elevationBinCount, radarSource.azimuthBinCount)) {
        AmbientDebug::Error(TYPE, __func__,
                            fmt::format("Unsupported radar grid {} x {}, frame ignored",
                                        radarSource.azimuthBinCount, radarSource.elevationBinCount));
        return false;
    }
    // Checked before anything changes, so a bad frame leaves the previous one whole.
    const size_t n =
        static_cast<size_t>(radarSource.elevationBinCount) * static_cast<size_t>(radarSource.azimuthBinCount);
    const size_t capacity = std::max(energy.size(), n);
    // An array with no values copies nothing and leaves the previous frame's values, except on the
    // first frame, which has none to leave.
    const bool first = depthSpatialSmoothed == nullptr;
    auto check = [&](std::string_view name, const std::vector<float>& source) {
        if (source.empty() && first) throw RadarFrameError(fmt::format("Radar frame has no {} array", name));
        if (source.size() > capacity)
            throw RadarFrameError(
                fmt::format("Radar frame {} array has {} values, more than the {} the grid holds", name,
                            source.size(), capacity));
    };
    check("energy", radarSource.energy);
    check("depth", radarSource.depth);
    check("velocity", radarSource.velocity);

    azimuthBinCount = radarSource.azimuthBinCount;
    elevationBinCount = radarSource.elevationBinCount;
    binSize = radarSource.binSize;
    ReallocateBuffer();
    std::copy(radarSource.energy.begin(), radarSource.energy.end(), energy.begin());
    std::copy(radarSource.depth.begin(), radarSource.depth.end(), depth.begin());
    std::copy(radarSource.velocity.begin(), radarSource.velocity.end(), velocity.begin());
    return true;
}

void RadarProcessed::ReallocateBuffer() {
    const int32_t n = elevationBinCount * azimuthBinCount;
    if (radarFrameSize < n) {
        AmbientDebug::Log(TYPE, __func__,
                          fmt::format("Radar frame length changed, old length = {0}, new length = {1}",
                                      static_cast<int32_t>(radarFrameSize), n));
        radarFrameSize = n;
    }
    ForEachArray([n](std::string_view name, std::vector<float>& a) {
        if (static_cast<int64_t>(a.size()) >= n) return;
        AmbientDebug::Log(TYPE, "ReallocateBuffer",
                          fmt::format("Reallocate {} arrays, old length = {}", name, a.size()));
        // A fresh array, as a replaced array restarts from zero (postSpatialAlpha restarts the smoothing).
        std::vector<float>(static_cast<size_t>(n), 0.0f).swap(a);
    });
    depthSpatialSmoothed = &postSpatialAlpha;
}

void RadarProcessed::processVelocity(const std::vector<float>& rawVelocityData) {
    const size_t count = std::min(rawVelocityData.size(), velocityCorrected.size());
    const float* raw = rawVelocityData.data();
    float* corrected = velocityCorrected.data();
    // 1e-12f is the largest float below the threshold 1e-12, so "at most 1e-12f" is "below 1e-12".
    for (size_t i = 0; i < count; ++i) corrected[i] = raw[i] <= 1e-12f ? 0.0f : raw[i] - 32.0f;
}

namespace {
// Per column the extreme (against 0) of `source`, down every row of `target`; the two edge columns take
// their inner neighbours' values. Row 0 of the target gathers the extremes row by row first.
template <class Pick>
void BuildVertical(const std::vector<float>& source, std::vector<float>& target, int width, int height,
                   Pick pick) {
    if (width < 2 || height < 1) return;
    float* extremes = target.data();
    const float* in = source.data();
    for (int x = 0; x < width; ++x) extremes[x] = pick(0.0f, in[x]);
    for (int y = 1; y < height; ++y)
        for (int x = 0; x < width; ++x) extremes[x] = pick(extremes[x], in[x + y * width]);
    extremes[0] = extremes[1];
    extremes[width - 1] = extremes[width - 2];
    for (int y = 1; y < height; ++y) std::copy_n(extremes, width, target.data() + y * width);
}
}  // namespace

void RadarProcessed::buildDepthVertical() {
    if (depthSpatialSmoothed == nullptr || depthSpatialSmoothed->empty()) return;
    BuildVertical(*depthSpatialSmoothed, depthVertical, azimuthBinCount, elevationBinCount,
                  [](float m, float v) { return v > m ? v : m; });
}

void RadarProcessed::buildVelocityVertical() {
    BuildVertical(velocityCorrected, velocityVertical, azimuthBinCount, elevationBinCount,
                  [](float m, float v) { return v < m ? v : m; });
}

bool RadarProcessed::HasNonZeroData() const {
    auto any = [](const std::vector<float>& a) {
        return std::any_of(a.begin(), a.end(), [](float v) { return v != 0.0f; });
    };
    return any(energy) || any(depth) || any(velocity);
}

void RadarProcessed::Mirror(std::vector<float>& array, bool invertX, bool invertY) {
    const int w = azimuthBinCount, h = elevationBinCount;
    for (int r = 0; r < h; ++r) {
        const float* source = array.data() + static_cast<size_t>(invertY ? h - 1 - r : r) * w;
        float* target = inverted.data() + static_cast<size_t>(r) * w;
        if (invertX)
            std::reverse_copy(source, source + w, target);
        else
            std::copy_n(source, w, target);
    }
    std::copy_n(inverted.begin(), static_cast<size_t>(w) * h, array.begin());
}

void RadarProcessed::InvertAxes(bool invertX, bool invertY) {
    if (!invertX && !invertY) return;
    Mirror(depth, invertX, invertY);
    Mirror(energy, invertX, invertY);
    Mirror(velocity, invertX, invertY);
    Mirror(velocityCorrected, invertX, invertY);
}

}  // namespace ambient
