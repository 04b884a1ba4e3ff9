#pragma once
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/scene/StaticValue.h"
#include "radar/RadarSource.h"

namespace ambient {

// A frame that cannot be copied into the processed arrays (an array missing or longer than the grid).
class RadarFrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The processed radar arrays that the rest of the system reads. Arrays grow with the grid and never
// shrink; only the first azimuthBinCount × elevationBinCount values are meaningful.
class RadarProcessed {
public:
    // The largest grid (cells) seen by any processed record of the runtime.
    static StaticValue<int32_t, RadarProcessed> radarFrameSize;

    std::vector<float> energy;
    std::vector<float> depth;
    std::vector<float> velocity;
    int32_t elevationBinCount = 0;
    int32_t azimuthBinCount = 0;
    float binSize = 0.0f;
    std::vector<float> velocityCorrected;
    std::vector<float> depthVertical;
    std::vector<float> velocityVertical;
    std::vector<float> preSpatialAlpha;
    std::vector<float> postSpatialAlpha;
    std::vector<float> fastSpatialOutput;
    std::vector<float> inverted;
    std::vector<float> positiveVelocityData;
    std::vector<float> negativeVelocityData;
    std::vector<float> filteredVelocityPositive;
    std::vector<float> filteredVelocityNegative;
    // Points at postSpatialAlpha once the first frame arrived; null before.
    std::vector<float>* depthSpatialSmoothed = nullptr;

    RadarProcessed();
    RadarProcessed(const RadarProcessed& other);
    RadarProcessed& operator=(const RadarProcessed& other);

    int32_t Width() const { return azimuthBinCount; }
    int32_t Height() const { return elevationBinCount; }
    int32_t CellCount() const { return azimuthBinCount * elevationBinCount; }

    // Grids the vertical builds and the tracking can work with: at least two rows and two columns, and
    // no more cells than a radar of this kind could send (a lying header must not exhaust memory, nor
    // the frame: every fixed step ranks each cell's window, some 7 ms for 65,536 cells on a desktop
    // core; 64 × 64 is 28 times the radar's 12 × 12 and costs under half a millisecond).
    static constexpr int32_t MAX_CELLS = 4096;
    static bool IsSupportedGrid(int32_t elevationBins, int32_t azimuthBins);

    // Rejects an unsupported grid with a logged error (false, nothing changed). Throws RadarFrameError,
    // before anything changes, for an array missing from the first frame or one longer than the
    // processed arrays can hold. Later, an empty array keeps the values it would have replaced.
    bool CopyFrom(const RadarSource& radarSource);
    void ReallocateBuffer();
    void processVelocity(const std::vector<float>& rawVelocityData);
    void buildDepthVertical();
    void buildVelocityVertical();
    bool HasNonZeroData() const;
    void InvertAxes(bool invertX, bool invertY);
    void debugDump(std::string_view Source) {}

    static constexpr int ARRAY_COUNT = 14;
    // The fourteen arrays with their field names, in declaration order.
    template <class F>
    void ForEachArray(F&& f) {
        f("energy", energy);
        f("depth", depth);
        f("velocity", velocity);
        f("velocityCorrected", velocityCorrected);
        f("depthVertical", depthVertical);
        f("velocityVertical", velocityVertical);
        f("preSpatialAlpha", preSpatialAlpha);
        f("postSpatialAlpha", postSpatialAlpha);
        f("fastSpatialOutput", fastSpatialOutput);
        f("inverted", inverted);
        f("positiveVelocityData", positiveVelocityData);
        f("negativeVelocityData", negativeVelocityData);
        f("filteredVelocityPositive", filteredVelocityPositive);
        f("filteredVelocityNegative", filteredVelocityNegative);
    }

private:
    void Mirror(std::vector<float>& array, bool invertX, bool invertY);
};

}  // namespace ambient
